#include "modes/merger/merger_level_failed_panel.h"

#include "flow/game_manager.h"
#include "flow/level_manager.h"

void MzMergerLevelFailedPanel::RestartButtonPressed() {
    ActionJustBeforeDisabling = [] { MzGameManager::Instance()->RestartLevel(); };
    MzLevelFailedPanel::RestartButtonPressed();
}

void MzMergerLevelFailedPanel::HomeButtonPressed() {
    // The same level again, waiting on the home screen for Play.
    ActionJustBeforeDisabling = [] {
        MzLevelManager::ResetHomeScreenShown();
        MzGameManager::Instance()->RestartLevel();
    };
    MzLevelFailedPanel::HomeButtonPressed();
}
