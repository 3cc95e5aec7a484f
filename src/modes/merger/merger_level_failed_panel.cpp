/*
 * Stores the same restart action for both buttons before the base panel handles the press, so a
 * second press merely replaces the action with an equal one.
 */
#include "modes/merger/merger_level_failed_panel.h"

#include "flow/game_manager.h"

void MzMergerLevelFailedPanel::RestartButtonPressed() {
    ActionJustBeforeDisabling = [] { MzGameManager::Instance()->RestartLevel(); };
    MzLevelFailedPanel::RestartButtonPressed();
}

void MzMergerLevelFailedPanel::HomeButtonPressed() {
    ActionJustBeforeDisabling = [] { MzGameManager::Instance()->RestartLevel(); };
    MzLevelFailedPanel::HomeButtonPressed();
}
