#include "modes/tictactoe/match_manager.h"

#include <stdexcept>
#include <string>

#include "flow/game_manager.h"
#include "framework/events/click_to_select_event.h"
#include "framework/events/tic_tac_toe_ball_event.h"
#include "framework/events/tic_tac_toe_mat_switcher_event.h"
#include "framework/events/tic_tac_toe_opponent_event.h"
#include "framework/register_event.h"
#include "modes/tictactoe/kick_trigger.h"
#include "platform/core/unknown_value.h"
#include "platform/random/random.h"

using namespace Mazlo::Tools::Events;

void TicTacToeMatchManager::OnEnable() {
    MzEventStartListening<MzLevelStateEvent>(this);
    MzEventStartListening<TicTacToeMatchManagerEvent>(this);
}

void TicTacToeMatchManager::OnDisable() {
    MzEventStopListening<MzLevelStateEvent>(this);
    MzEventStopListening<TicTacToeMatchManagerEvent>(this);
}

void TicTacToeMatchManager::OnStart() {
    MzSingleton<TicTacToeMatchManager>::OnStart();
    if (RandomTurn) {
        // The first level always lets the player open.
        if (MzGameManager::LevelNumber() == 1) {
            FirstTurn = MatchAgents::Player;
            SetTurn(MatchAgents::Player);
            TicTacToeBallEvent::SetPosition(playerBallPos);
            return;
        }
        FirstTurn = engine::Random::Value() > 0.5f ? MatchAgents::Opponent : MatchAgents::Player;
    }
    switch (FirstTurn) {
        case MatchAgents::Opponent:
            SetTurn(MatchAgents::Opponent);
            TicTacToeBallEvent::SetPosition(opponentBallPos);
            return;
        case MatchAgents::Player:
            SetTurn(MatchAgents::Player);
            TicTacToeBallEvent::SetPosition(playerBallPos);
            return;
    }
    engine::ThrowUnknownValue("FirstTurn");
}

void TicTacToeMatchManager::SetTurn(MatchAgents agent) {
    _agentTurn = agent;
    TicTacToeMatchManagerEvent::OnSetTurn(agent);
    switch (agent) {
        case MatchAgents::Opponent:
            TicTacToeMatSwitcherEvent::SwitchToOpponentMaterial();
            return;
        case MatchAgents::Player:
            MzClickToSelectEvent::EnableClickToSelect(true);
            TicTacToeMatSwitcherEvent::SwitchToPlayerMaterial();
            return;
    }
    engine::ThrowUnknownValue("agent");
}

void TicTacToeMatchManager::SwitchTurn() {
    SetTurn(_agentTurn == MatchAgents::Player ? MatchAgents::Opponent : MatchAgents::Player);
}

// Null when no trigger is assigned or the trigger has no kick point, so callers must check the
// result.
engine::Transform* TicTacToeMatchManager::GetPlayerKickTriggerTransform() const {
    const TicTacToeKickTrigger* trigger = playerKickTrigger.Get();
    return trigger ? trigger->GetTargetTransform() : nullptr;
}

engine::Transform* TicTacToeMatchManager::GetOpponentKickTriggerTransform() const {
    const TicTacToeKickTrigger* trigger = opponentKickTrigger.Get();
    return trigger ? trigger->GetTargetTransform() : nullptr;
}

void TicTacToeMatchManager::OnMzEvent(MzLevelStateEvent e) {
    switch (e.State) {
        case MzLevelState::Progress:
            MzClickToSelectEvent::EnableClickToSelect(FirstTurn == MatchAgents::Player);
            if (FirstTurn == MatchAgents::Opponent)
                TicTacToeOpponentEvent::KickToTarget(opponentFirstTurnDelay);
            return;
        case MzLevelState::Start:
        case MzLevelState::Load:
        case MzLevelState::End:
            MzClickToSelectEvent::EnableClickToSelect(false);
            return;
    }
    engine::ThrowUnknownValue("State", e.State);
}

// The turn is static, so a second instance answering the same event would flip it back; only the
// registered instance acts.
void TicTacToeMatchManager::OnMzEvent(TicTacToeMatchManagerEvent e) {
    // Turns are switched by the target calling SwitchTurn; the event is honoured all the same.
    if (e.Event == TicTacToeMatchManagerEvents::SwitchTurn && Instance() == this) SwitchTurn();
}
