#include "modes/tictactoe/tile.h"

#include <stdexcept>

#include "framework/register_event.h"
#include "modes/tictactoe/board_manager.h"
#include "modes/tictactoe/constants.h"
#include "modes/tictactoe/match_manager.h"
#include "modes/tictactoe/symbol_holder.h"
#include "platform/core/game_object.h"
#include "platform/core/unknown_value.h"
#include "platform/physics/collider.h"
#include "toolkit/physics/collider_handler.h"

using namespace Mazlo::Tools::Events;

void TicTacToeTile::OnEnable() {
    MzEventStartListening<TicTacToeKickTriggerEvent>(this);
}

void TicTacToeTile::OnDisable() {
    MzEventStopListening<TicTacToeKickTriggerEvent>(this);
}

void TicTacToeTile::OnStart() {
    // The symbols are looked for down the hierarchy and the board up it; if either is missing,
    // that part of a hit is skipped.
    _symbolHolder = GetGameObject().GetComponentInChildren<TicTacToeSymbolHolder>(true);
    _boardManager = GetGameObject().GetComponentInParent<TicTacToeBoardManager>(true);
    _colliderHandler = GetGameObject().GetComponent<MzColliderHandler>();
}

void TicTacToeTile::EnableCollider() {
    if (MzColliderHandler* handler = _colliderHandler.Get()) handler->EnableCollider();
}

void TicTacToeTile::DisableCollider() {
    if (MzColliderHandler* handler = _colliderHandler.Get()) handler->DisableCollier();
}

void TicTacToeTile::OnMzEvent(TicTacToeKickTriggerEvent e) {
    switch (e.Event) {
        case TicTacToeKickTriggerEvents::OnKickTrigger: {
            const TicTacToeMatchManager* match = TicTacToeMatchManager::Instance();
            if (match && match->OverrideAvailable) EnableCollider();
            return;
        }
    }
    engine::ThrowUnknownValue("Event");
}

void TicTacToeTile::OnTriggerEnter(engine::Collider& other) {
    if (!other.GetGameObject().CompareTag(TicTacToeConstants::Tags::Football)) return;
    DisableCollider();
    TicTacToeTileState state;
    TicTacToeSymbolHolder* symbols = _symbolHolder.Get();
    // The turn is read at the moment of entry, so the ball must reach the tile before the target,
    // whose hit calls SwitchTurn; otherwise the move could be credited to the other side.
    if (TicTacToeMatchManager::AgentTurn() == TicTacToeMatchManager::MatchAgents::Player) {
        if (symbols) symbols->EnablePlayerSymbol();
        state = TicTacToeTileState::PlayerFilled;
    } else {
        if (symbols) symbols->EnableEnemySymbol();
        state = TicTacToeTileState::OpponentFilled;
    }
    TileState = state;
    if (TicTacToeBoardManager* board = _boardManager.Get()) board->SetVirtualState(Cell, state);
}
