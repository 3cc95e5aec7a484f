#include "modes/merger/merger_level_manager.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "flow/constants.h"
#include "flow/game_manager.h"
#include "framework/events/click_to_hold_event.h"
#include "framework/events/merger_buttons_handler_event.h"
#include "framework/events/merger_spawn_points_event.h"
#include "framework/events/tiles_base_event.h"
#include "framework/events/tutorial_event.h"
#include "modes/merger/fight_button.h"
#include "modes/merger/merger_gameplay_ui_manager.h"
#include "modes/merger/mo_spawn_button.h"
#include "platform/core/log.h"
#include "platform/core/unknown_value.h"
#include "platform/store/persistent_store.h"
#include "util/utilities.h"

std::int32_t MzMergerLevelManager::RequiredPointsToSpawn() {
    // The fallback of -1 lets LevelStart tell a missing price from a stored price of 0.
    return engine::PersistentStore::Get().GetInt(
        MzConstants::MzData::RequiredPointsToSpawnKey(MzMergerConstants::Enums::SportName(_sport)),
        -1);
}

void MzMergerLevelManager::SetRequiredPointsToSpawn(std::int32_t value) {
    engine::PersistentStore::Get().SetInt(
        MzConstants::MzData::RequiredPointsToSpawnKey(MzMergerConstants::Enums::SportName(_sport)),
        value);
    // Announced after the write, so a label that reads the price back gets the new value.
    MzMergerSpawnPointsEvent::UpdatePoints();
}

void MzMergerLevelManager::OnLevelStateChanged(MzLevelState levelState) {
    switch (levelState) {
        case MzLevelState::Start:
            LevelStart();
            return;
        case MzLevelState::Load:
            LevelLoad();
            return;
        case MzLevelState::Progress:
            LevelProgress();
            return;
        case MzLevelState::End:
            return;
    }
    engine::ThrowUnknownValue("levelState", levelState);
}

void MzMergerLevelManager::LevelStart() {
    // Must precede the price lookup, which would otherwise use the previous level's sport. If
    // nothing is stored for this sport, -1 is below 0 and the default of 40 is written; later
    // starts keep the stored price.
    _sport = sport;
    if (RequiredPointsToSpawn() < 0) SetRequiredPointsToSpawn(defaultRequiredPointsValue);
    MzClickToHoldEvent::EnableClickToHold(false);
}

void MzMergerLevelManager::LevelLoad() {
    if (!TutorialLevel) MzMergerButtonsHandlerEvent::CheckAllButtons();
    MzMergerSpawnPointsEvent::UpdatePoints();
}

void MzMergerLevelManager::LevelProgress() {
    auto* ui = dynamic_cast<MzMergerGameplayUIManager*>(MzGameplayUIManager::Instance());
    if (!ui)
        engine::Log::Error("The merge level has no MzMergerGameplayUIManager to show its controls");
    if (TutorialLevel) {
        if (ui) ui->EnableLevelInfoPanel(true);
        MzTutorialEvent::StartTutorial();
        return;
    }
    if (ui) ui->EnableGameplayCanvas();
    // The buttons show what they can do from the first frame of play.
    MzMergerButtonsHandlerEvent::CheckAllButtons();
    MzClickToHoldEvent::EnableClickToHold(true);
}

void MzMergerLevelManager::OnLevelComplete() {}

void MzMergerLevelManager::OnLevelFailed() {}

void MzMergerLevelManager::OnMzEvent(MzUIButtonEvent e) {
    MzLevelManager::OnMzEvent(e);
    MzUIButton* button = e.ButtonType.Get();
    if (dynamic_cast<MzMoSpawnButton*>(button)) {
        // A press that cannot buy (too few points) takes nothing: points never go below zero.
        const std::int32_t price = std::max(RequiredPointsToSpawn(), 0);
        if (MzGameManager::Points() < price) {
            engine::Log::Info("A unit costs {} points, the player has {}: nothing bought", price,
                              MzGameManager::Points());
            MzMergerButtonsHandlerEvent::CheckSpawnButton();
            return;
        }
        TilesBaseEvent::Trigger(baseId, TilesBaseEventTypes::SpawnBaseObject);
        MzGameManager::SetPoints(
            MzUtilities::SaturatingAdd(MzGameManager::Points(), -std::int64_t{price}));
        MzMergerButtonsHandlerEvent::CheckSpawnButton();
    } else if (dynamic_cast<MzFightButton*>(button)) {
        MzClickToHoldEvent::EnableClickToHold(false);
    }
}
