#include "content/merger/merge_tutorial.h"

#include <optional>
#include <string>
#include <utility>

#include "content/merger/tutorial_pointer.h"
#include "content/ui_kit.h"
#include "flow/game_manager.h"
#include "framework/events/click_to_hold_event.h"
#include "framework/events/tutorial_event.h"
#include "framework/register_event.h"
#include "modes/merger/fight_button.h"
#include "modes/merger/merge_manager.h"
#include "modes/merger/merge_rule.h"
#include "modes/merger/mergeable_object.h"
#include "modes/merger/merger_data_so.h"
#include "modes/merger/merger_gameplay_ui_manager.h"
#include "modes/merger/merger_level_manager.h"
#include "modes/merger/mo_spawn_button.h"
#include "modes/merger/tile.h"
#include "modes/merger/tiles_base.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/sprites.h"
#include "platform/ui/text.h"
#include "ui/tutorial.h"
#include "ui/tutorial_manager.h"

namespace content {

using namespace Mazlo::Tools::Events;

namespace {

// Null when there is no gameplay UI manager or it is of another kind, so callers test the result.
MzMergerGameplayUIManager* Ui() {
    return dynamic_cast<MzMergerGameplayUIManager*>(MzGameplayUIManager::Instance());
}

}  // namespace

// The start and end events set _running, so a start raised while this component is disabled goes
// unseen and Current() stays at -1. Whatever is added here must be removed in OnDisable.
void MergeTutorialDriver::OnEnable() {
    MzEventStartListening<MzUIButtonEvent>(this);
    MzTutorialManager::onStartTutorial.Add(this, &MergeTutorialDriver::OnTutorialStarted);
    MzTutorialManager::onEndTutorial.Add(this, &MergeTutorialDriver::OnTutorialEnded);
    MzMergeManager::onMerge.Add(this, &MergeTutorialDriver::OnMerge);
}

void MergeTutorialDriver::OnDisable() {
    MzEventStopListening<MzUIButtonEvent>(this);
    MzTutorialManager::onStartTutorial.Remove(this, &MergeTutorialDriver::OnTutorialStarted);
    MzTutorialManager::onEndTutorial.Remove(this, &MergeTutorialDriver::OnTutorialEnded);
    MzMergeManager::onMerge.Remove(this, &MergeTutorialDriver::OnMerge);
}

// Returns -1 when the tutorial is not running or has no manager; no Step has that value, so the
// handlers then ignore presses and merges.
int MergeTutorialDriver::Current() const {
    return _running && manager ? manager->CurrentIndex() : -1;
}

bool MergeTutorialDriver::Possible(Step step) const {
    switch (step) {
        case SpawnFirst:
        case SpawnSecond:
            return playerBase && playerBase->GetEmptyTile() &&
                   MzGameManager::Points() >= MzMergerLevelManager::RequiredPointsToSpawn();
        case Merge:
            return playerBase && MzMergeRule::FindPair(*playerBase).has_value();
        case Fight:
            return true;
    }
    return false;
}

// Skips can chain: with a full board and no equal pair, both purchases and the merge are passed
// over in turn and the player lands on the fight step.
void MergeTutorialDriver::Begin(Step step) {
    if (!Possible(step)) MzTutorialEvent::Next();
}

void MergeTutorialDriver::OnMzEvent(MzUIButtonEvent e) {
    MzUIButton* button = e.ButtonType.Get();
    const int step = Current();
    if (!button || step < 0) return;
    if ((step == SpawnFirst || step == SpawnSecond) && dynamic_cast<MzMoSpawnButton*>(button)) {
        // This press is heard before the level buys the unit: the step ends once the unit stands
        // on the board (a press that bought nothing leaves it waiting).
        _spawnStep = step;
        _unitsAtPress = playerBase ? static_cast<int>(playerBase->GetFilledTilesCount()) : 0;
    } else if (step == Fight && dynamic_cast<MzFightButton*>(button)) {
        MzTutorialEvent::EndTutorial();
    }
}

void MergeTutorialDriver::OnUpdate() {
    if (_spawnStep < 0) return;
    if (Current() != _spawnStep) {
        _spawnStep = -1;
        return;
    }
    if (playerBase && static_cast<int>(playerBase->GetFilledTilesCount()) > _unitsAtPress) {
        _spawnStep = -1;
        MzTutorialEvent::Next();
    }
}

// Merges made during another step do not advance the tutorial.
void MergeTutorialDriver::OnMerge() {
    if (Current() == Merge) MzTutorialEvent::Next();
}

void BuildMergeTutorial(engine::GameObject& modeUi, MzTilesBase& playerBase, MzMoSpawnButton& spawn,
                        MzFightButton& fight) {
    namespace P = ui::Palette;
    auto& layer = ui::Stretched(modeUi, "Tutorial").GetGameObject();

    // The hint, over the pitch between the two bases.
    auto& hint = ui::Rect(layer, "Hint", {0.5f, 0.5f}, {0, 120}, {940, 170}).GetGameObject();
    ui::Card(hint, {0.02f, 0.06f, 0.2f, 0.7f}, 1.3f).raycastTarget = false;
    ui::LabelStyle hintStyle;
    hintStyle.size = 58;
    hintStyle.shadow = {0, -4};
    engine::Text& hintText =
        ui::Label(ui::Stretched(hint, "Text", 24).GetGameObject(), "", hintStyle);
    hintText.raycastTarget = false;
    hint.SetActive(false);

    // The finger: a white fingertip with a gold ring.
    auto& pointerLayer = ui::Stretched(layer, "Pointer").GetGameObject();
    auto& pointer = pointerLayer.AddComponent<TutorialPointer>();
    auto& finger = ui::Rect(pointerLayer, "Finger", {0.5f, 0.5f}, {0, 0}, {120, 120});
    auto& ring = finger.GetGameObject().AddComponent<engine::Image>();
    ring.sprite = engine::Sprites::Circle();
    ring.color = P::Gold;
    ring.raycastTarget = false;
    auto& tip = ui::Rect(finger.GetGameObject(), "Tip", {0.5f, 0.5f}, {0, 0}, {84, 84})
                    .GetGameObject()
                    .AddComponent<engine::Image>();
    tip.sprite = engine::Sprites::Circle();
    tip.color = P::White;
    tip.raycastTarget = false;
    pointer.finger = &finger;
    finger.GetGameObject().SetActive(false);

    auto& manager = layer.AddComponent<MzTutorialManager>();
    auto& driver = layer.AddComponent<MergeTutorialDriver>();
    driver.manager = &manager;
    driver.playerBase = &playerBase;

    engine::Ref<engine::Text> text(&hintText);
    engine::Ref<engine::GameObject> hintObject(&hint);
    engine::Ref<TutorialPointer> finger_(&pointer);
    engine::Ref<MergeTutorialDriver> drive(&driver);
    engine::Ref<MzTilesBase> base(&playerBase);
    auto* spawnRect = dynamic_cast<engine::RectTransform*>(&spawn.GetTransform());
    auto* fightRect = dynamic_cast<engine::RectTransform*>(&fight.GetTransform());
    engine::Ref<engine::RectTransform> spawnAt(spawnRect), fightAt(fightRect);

    const auto say = [text, hintObject](const char* words) {
        if (text) text->SetText(words);
        if (hintObject) hintObject->SetActive(true);
    };
    const auto step = [&](MergeTutorialDriver::Step which, std::function<void()> begin) {
        auto& s = layer.AddComponent<MzTutorial>();
        s.onExecute.Add(&s, "begin", [begin = std::move(begin), drive, which] {
            begin();
            if (drive) drive->Begin(which);
        });
        s.onEnd.Add(&s, "end", [hintObject, finger_] {
            if (hintObject) hintObject->SetActive(false);
            if (finger_) finger_->Hide();
        });
        manager.tutorials.emplace_back(&s);
    };

    step(MergeTutorialDriver::SpawnFirst, [say, finger_, spawnAt] {
        say("Tap + UNIT to buy your first player!");
        if (MzMergerGameplayUIManager* ui = Ui()) {
            ui->EnableSpawnButton(true);
            ui->ActivateSpawnButton(true);
        }
        if (finger_ && spawnAt) finger_->TapOn(*spawnAt);
    });
    step(MergeTutorialDriver::SpawnSecond, [say, finger_, spawnAt] {
        say("Great! Buy one more.");
        if (MzMergerGameplayUIManager* ui = Ui()) ui->ActivateSpawnButton(true);
        if (finger_ && spawnAt) finger_->TapOn(*spawnAt);
    });
    step(MergeTutorialDriver::Merge, [say, finger_, base] {
        say("Drag one onto the other to merge them!");
        if (MzMergerGameplayUIManager* ui = Ui()) ui->EnableSpawnButton(false);
        MzClickToHoldEvent::EnableClickToHold(true);
        if (!finger_) return;
        finger_->DragAlong([base]() -> std::optional<std::pair<glm::vec3, glm::vec3>> {
            if (!base) return std::nullopt;
            const auto pair = MzMergeRule::FindPair(*base);
            if (!pair) return std::nullopt;
            return std::pair{pair->first->GetPlacementPosition() + glm::vec3(0, 0.5f, 0),
                             pair->second->GetPlacementPosition() + glm::vec3(0, 0.5f, 0)};
        });
    });
    step(MergeTutorialDriver::Fight, [say, finger_, fightAt] {
        say("Now send your team to FIGHT!");
        if (MzMergerGameplayUIManager* ui = Ui()) {
            ui->EnableSpawnButton(true);
            ui->ActivateSpawnButton(true);
            ui->EnableFightButton(true);
            ui->ActivateFightButton(true);
        }
        if (finger_ && fightAt) finger_->TapOn(*fightAt);
    });
}

}  // namespace content
