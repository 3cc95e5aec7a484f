#include "modes/merger/merge_fixture.h"

#include "flow/game_manager.h"
#include "modes/merger/mergeable_object.h"
#include "modes/merger/merger_buttons_handler.h"
#include "modes/merger/tile_data_saving_system.h"
#include "platform/core/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "ui/home_button.h"
#include "ui/level_info_panel.h"
#include "ui/main_menu.h"
#include "ui/next_button.h"
#include "ui/play_button.h"
#include "ui/restart_button.h"
#include "ui/ui_manager.h"

namespace mergetest {

std::shared_ptr<MzMergerDataSo> FootballUnits(int maxLevel) {
    auto data = std::make_shared<MzMergerDataSo>();
    for (int n = 1; n <= maxLevel; ++n)
        data->mergerData.push_back({n, [n](engine::GameObject& go) {
                                        go.Name = "Unit " + std::to_string(n);
                                        go.AddComponent<MzMergeableObject>().id =
                                            MergeableObjectId(n, Sports::Football);
                                    }});
    return data;
}

namespace {

template <class B>
B& AddButton(engine::GameObject& parent, const std::string& name) {
    auto& go = parent.CreateChild(name);
    auto& control = go.AddComponent<engine::Button>();
    auto& button = go.AddComponent<B>();
    button.SetButton(&control);
    return button;
}

}  // namespace

void MergeLevel::SetUp() {
    MzLevelManager::ResetHomeScreenShown();
    auto build = [this](engine::Scene& s) {
        level = &s.CreateObject("LevelManager").AddComponent<MzMergerLevelManager>();
        level->TutorialLevel = setup.tutorialLevel;

        auto& canvas = s.CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        auto& menu = canvas.CreateChild("MainMenu");
        auto& mainMenu = menu.AddComponent<MzMainMenu>();
        play = &AddButton<MzPlayButton>(menu, "PlayButton").GetGameObject();
        auto& fadeObject = canvas.CreateChild("Fade");
        auto& fade = fadeObject.AddComponent<MzFadePanel>();
        fade.image = &fadeObject.AddComponent<engine::Image>();

        auto& controls = canvas.CreateChild("Controls");
        fight = &AddButton<MzFightButton>(controls, "FightButton");
        spawn = &AddButton<MzMoSpawnButton>(controls, "SpawnButton");
        auto& priceObject = canvas.CreateChild("Price");
        priceObject.AddComponent<engine::Text>();
        priceLabel = &priceObject.AddComponent<MzMergerSpawnPoints>();
        fight->GetGameObject().SetActive(false);
        spawn->GetGameObject().SetActive(false);
        auto& info = canvas.CreateChild("LevelInfo");
        levelInfo = &info.AddComponent<MzLevelInfoPanel>();
        info.SetActive(false);

        auto& completeObject = canvas.CreateChild("Complete");
        complete = &completeObject.AddComponent<MzMergerLevelCompletePanel>();
        next = &AddButton<MzNextButton>(completeObject, "Next");
        completeRestart = &AddButton<MzRestartButton>(completeObject, "Restart");
        completeHome = &AddButton<MzHomeButton>(completeObject, "Home");
        completeObject.SetActive(false);
        auto& failedObject = canvas.CreateChild("Failed");
        failed = &failedObject.AddComponent<MzMergerLevelFailedPanel>();
        failedRestart = &AddButton<MzRestartButton>(failedObject, "Restart");
        failedHome = &AddButton<MzHomeButton>(failedObject, "Home");
        failedObject.SetActive(false);

        auto& managers = s.CreateObject("UIManagers");
        auto& uiManager = managers.AddComponent<MzUIManager>();
        uiManager.mainMenu = &mainMenu;
        uiManager.fadePanel = &fade;
        ui = &managers.AddComponent<MzMergerGameplayUIManager>();
        ui->fightButton = fight;
        ui->spawnButton = spawn;
        ui->levelInfoPanel = levelInfo;
        ui->levelCompletePanel = complete;
        ui->levelFailedPanel = failed;
        ui->levelDrawPanel = failed;

        auto& baseObject = s.CreateObject("PlayerBase");
        base = &baseObject.AddComponent<MzMergerPlayerBase>();
        base->data = FootballUnits(setup.maxUnitLevel);
        baseObject.AddComponent<MzTileDataSavingSystem>().tilesBase = base;
        baseObject.AddComponent<MzMergerButtonsHandler>();
        tiles.clear();
        for (int i = 0; i < setup.tiles; ++i) {
            auto& tileObject = baseObject.CreateChild("Tile " + std::to_string(i));
            tileObject.GetTransform().SetLocalPosition({1.5f * static_cast<float>(i), 0, 0});
            auto& tile = tileObject.AddComponent<MzTile>();
            tile.id = TileId(i);
            tile.hasBase = true;
            tile.placementPosition = &tileObject.CreateChild("Placement").GetTransform();
            base->tiles.emplace_back(&tile);
            tiles.push_back(&tile);
        }
    };
    harness.GetEngine().RegisterScene("Level 1", build);
    harness.GetEngine().RegisterScene("Level 2", build);
    harness.LoadScene("Boot", [](engine::Scene& s) {
        s.CreateObject("GameManager").AddComponent<MzGameManager>().maxLevels = 3;
    });
    harness.Frames(1);
}

void MergeLevel::TearDown() {
    MzLevelManager::ResetHomeScreenShown();
}

void MergeLevel::Load() {
    harness.GetEngine().LoadSceneNow("Level 1");
    harness.Frames(1);
}

void MergeLevel::ReachLoad() {
    ASSERT_TRUE(harness.FramesUntil([this] { return level->LevelState == MzLevelState::Load; }));
}

void MergeLevel::Play() {
    ReachLoad();
    Click(*play->GetComponent<MzPlayButton>());
    ASSERT_EQ(level->LevelState, MzLevelState::Progress);
}

void MergeLevel::Click(MzUIButtonBase& button) {
    button.GetButton()->onClick.Invoke();
}

bool MergeLevel::Interactable(const MzUIButtonBase& button) {
    return button.GetButton()->Interactable();
}

std::vector<int> MergeLevel::Levels() const {
    std::vector<int> out;
    for (MzTile* tile : tiles)
        out.push_back(tile->IsEmpty() ? 0 : tile->MergeableObject()->GetId().id);
    return out;
}

}  // namespace mergetest
