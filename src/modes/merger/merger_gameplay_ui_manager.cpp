/*
 * Passes requests to show controls or make them interactive on to three scene objects, fetching
 * each through Require, so a missing control is logged and skipped while the others still get
 * their call. The canvas methods go through the virtual methods for the buttons, so an override of
 * one of those also takes effect when the whole set is shown or hidden.
 */
#include "modes/merger/merger_gameplay_ui_manager.h"

#include "flow/game_manager.h"
#include "modes/merger/fight_button.h"
#include "modes/merger/merger_level_manager.h"
#include "modes/merger/mo_spawn_button.h"
#include "platform/core/log.h"

namespace {
// Gives null after logging, so callers test the result in their if statement and skip the call.
template <class Control>
Control* Require(const engine::Ref<Control>& control, const char* what) {
    if (!control) engine::Log::Error("MzMergerGameplayUIManager has no {}", what);
    return control.Get();
}
}  // namespace

void MzMergerGameplayUIManager::EnableGameplayCanvas() {
    EnableFightButton(true);
    EnableSpawnButton(true);
    EnableLevelInfoPanel(true);
}

void MzMergerGameplayUIManager::DisableGameplayCanvas() {
    EnableFightButton(false);
    EnableSpawnButton(false);
    EnableLevelInfoPanel(false);
}

void MzMergerGameplayUIManager::EnableLevelInfoPanel(bool state) {
    if (auto* panel = Require(levelInfoPanel, "level-info panel")) panel->Activate(state);
}

void MzMergerGameplayUIManager::EnableFightButton(bool state) {
    if (auto* button = Require(fightButton, "fight button")) button->EnableButton(state);
}

void MzMergerGameplayUIManager::EnableSpawnButton(bool state) {
    if (auto* button = Require(spawnButton, "spawn button")) button->EnableButton(state);
}

void MzMergerGameplayUIManager::ActivateFightButton(bool state) {
    if (auto* button = Require(fightButton, "fight button")) button->ActivateButton(state);
}

void MzMergerGameplayUIManager::ActivateSpawnButton(bool state) {
    // Points and price are read at the moment of the call, so a later change of either needs a new
    // call. At a price of 40, 39 points leave the button inactive and 40 activate it.
    if (auto* button = Require(spawnButton, "spawn button"))
        button->ActivateButton(state && MzGameManager::Points() >=
                                            MzMergerLevelManager::RequiredPointsToSpawn());
}
