/*
 * Stores the scene load in ActionJustBeforeDisabling and then lets the base panel handle the
 * press. A filled action doubles as the mark that a press has already been taken.
 */
#include "modes/merger/merger_level_complete_panel.h"

#include "flow/game_manager.h"
#include "util/utilities.h"

void MzMergerLevelCompletePanel::NextButtonPressed() {
    if (!ActionJustBeforeDisabling) {
        // Both counters move before the action is stored, so the later LoadLevel runs with the new
        // level already set.
        MzGameManager::SetCurrentLevel(MzUtilities::SaturatingAdd(MzGameManager::CurrentLevel(), 1));
        MzGameManager::SetLevelNumber(MzUtilities::SaturatingAdd(MzGameManager::LevelNumber(), 1));
        ActionJustBeforeDisabling = [] { MzGameManager::Instance()->LoadLevel(); };
    }
    MzLevelCompletePanel::NextButtonPressed();
}

void MzMergerLevelCompletePanel::RestartButtonPressed() {
    if (!ActionJustBeforeDisabling)
        ActionJustBeforeDisabling = [] { MzGameManager::Instance()->RestartLevel(); };
    MzLevelCompletePanel::RestartButtonPressed();
}

void MzMergerLevelCompletePanel::HomeButtonPressed() {
    NextButtonPressed();
}
