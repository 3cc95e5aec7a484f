/*
 * Shows one side's symbol and hides the other's by switching their game objects; an unassigned
 * symbol is skipped.
 */
#include "modes/tictactoe/symbol_holder.h"

#include "platform/core/game_object.h"

namespace {
void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* go = object.Get()) go->SetActive(active);
}
}  // namespace

void TicTacToeSymbolHolder::EnablePlayerSymbol() {
    // The other symbol goes first, so a tile taken over from the opponent doesn't show both.
    SetActive(enemySymbol, false);
    SetActive(playerSymbol, true);
}

void TicTacToeSymbolHolder::DisablePlayerSymbol() {
    SetActive(playerSymbol, false);
}

void TicTacToeSymbolHolder::EnableEnemySymbol() {
    SetActive(playerSymbol, false);
    SetActive(enemySymbol, true);
}

void TicTacToeSymbolHolder::DisableEnemySymbol() {
    SetActive(enemySymbol, false);
}
