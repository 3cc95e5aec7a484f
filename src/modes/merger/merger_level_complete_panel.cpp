#include "modes/merger/merger_level_complete_panel.h"

#include "flow/game_manager.h"
#include "flow/level_manager.h"
#include "util/utilities.h"

void MzMergerLevelCompletePanel::NextButtonPressed() {
    Advance(false);
    MzLevelCompletePanel::NextButtonPressed();
}

void MzMergerLevelCompletePanel::RestartButtonPressed() {
    // The won level is not played again (its win and reward would count twice): on to the next.
    Advance(false);
    MzLevelCompletePanel::RestartButtonPressed();
}

void MzMergerLevelCompletePanel::HomeButtonPressed() {
    Advance(true);
    MzLevelCompletePanel::HomeButtonPressed();
}

void MzMergerLevelCompletePanel::Advance(bool toHomeScreen) {
    if (ActionJustBeforeDisabling) return;  // a second press while the panel closes
    MzGameManager::SetCurrentLevel(MzUtilities::SaturatingAdd(MzGameManager::CurrentLevel(), 1));
    MzGameManager::SetLevelNumber(MzUtilities::SaturatingAdd(MzGameManager::LevelNumber(), 1));
    ActionJustBeforeDisabling = [toHomeScreen] {
        if (toHomeScreen) MzLevelManager::ResetHomeScreenShown();
        MzGameManager::Instance()->LoadLevel();
    };
}
