#include "content/merger/merge_hud.h"

#include "content/ui_kit.h"
#include "content/wide_layout.h"
#include "platform/core/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/sprites.h"
#include "platform/ui/text.h"

namespace content {

namespace P = ui::Palette;

MergeHud BuildMergeHud(engine::GameObject& modeUi, const std::string& sportName,
                       const std::string& challenge) {
    MergeHud hud;

    // Spawn: a green button carrying "+1" over the coin and the price.
    ui::ButtonStyle spawnStyle;
    spawnStyle.color = P::Green;
    spawnStyle.captionSize = 76;
    spawnStyle.depth = 18;
    engine::GameObject& spawn =
        ui::ButtonObject(modeUi, "SpawnButton", {0.5f, 0}, {-235, 150}, {460, 200}, "", spawnStyle);
    engine::GameObject& spawnFace = *spawn.FindChild("Face");
    ui::LabelStyle captionStyle;
    captionStyle.size = 70;
    captionStyle.shadow = {0, -4};
    ui::Label(spawnFace, "Caption", {0.5f, 0.5f}, {0, 34}, {420, 80}, "+ UNIT", captionStyle);
    auto& price = ui::Rect(spawnFace, "Price", {0.5f, 0.5f}, {0, -42}, {260, 70}).GetGameObject();
    ui::Pill(price, {0.02f, 0.2f, 0.06f, 0.35f}, 70).raycastTarget = false;
    ui::Icon(ui::Rect(price, "Coin", {0, 0.5f}, {40, 0}, {58, 58}).GetGameObject(),
             engine::Sprites::Coin())
        .raycastTarget = false;
    ui::LabelStyle priceStyle;
    priceStyle.size = 52;
    priceStyle.shadow = {0, -3};
    auto& priceLabel = ui::Rect(price, "Value", {0.5f, 0.5f}, {28, 0}, {170, 64}).GetGameObject();
    hud.priceText = &ui::Label(priceLabel, "40", priceStyle);
    hud.spawnButton = &spawn;
    // In a wide window the base fills the middle of the bottom: the controls go to its corners.
    auto& spawnPlace = spawn.AddComponent<WideLayout>();
    spawnPlace.narrowPosition = {-235, 150};
    spawnPlace.wideAnchor = {0, 0};
    spawnPlace.widePosition = {280, 150};

    // Fight: the big red call to arms.
    ui::ButtonStyle fightStyle;
    fightStyle.color = P::Red;
    fightStyle.captionSize = 92;
    fightStyle.depth = 18;
    hud.fightButton = &ui::ButtonObject(modeUi, "FightButton", {0.5f, 0}, {245, 150}, {440, 200},
                                        "FIGHT!", fightStyle);
    auto& fightPlace = hud.fightButton->AddComponent<WideLayout>();
    fightPlace.narrowPosition = {245, 150};
    fightPlace.wideAnchor = {1, 0};
    fightPlace.widePosition = {-270, 150};

    // The level's sport and challenge, in one line under the points and level labels.
    auto& info =
        ui::Rect(modeUi, "LevelInfoPanel", {0.5f, 1}, {0, -218}, {860, 92}).GetGameObject();
    ui::Pill(info, {0.02f, 0.06f, 0.2f, 0.5f}, 92).raycastTarget = false;
    ui::LabelStyle sportStyle;
    sportStyle.size = 50;
    sportStyle.color = P::Gold;
    sportStyle.shadow = {0, -3};
    sportStyle.alignment = engine::TextAnchor::MiddleRight;
    ui::Label(info, "Sport", {0.5f, 0.5f}, {-175, 0}, {330, 80}, sportName, sportStyle)
        .raycastTarget = false;
    ui::LabelStyle challengeStyle;
    challengeStyle.size = 40;
    challengeStyle.bold = false;
    challengeStyle.shadow = {0, -3};
    challengeStyle.alignment = engine::TextAnchor::MiddleLeft;
    ui::Label(info, "Challenge", {0.5f, 0.5f}, {200, 0}, {400, 70}, challenge, challengeStyle)
        .raycastTarget = false;
    hud.levelInfoPanel = &info;

    hud.hitTexts = &ui::Stretched(modeUi, "HitTexts").GetGameObject();
    return hud;
}

}  // namespace content
