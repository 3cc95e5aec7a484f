#include "modes/tictactoe/kick_trigger.h"

#include "modes/tictactoe/decision_clock.h"

#include <glm/geometric.hpp>
#include <stdexcept>

#include "flow/level_manager.h"
#include "framework/events/click_to_select_event.h"
#include "framework/events/global_time_manager_event.h"
#include "framework/events/tic_tac_toe_kick_trigger_event.h"
#include "framework/events/tic_tac_toe_opponent_event.h"
#include "framework/events/tic_tac_toe_player_event.h"
#include "modes/tictactoe/ball.h"
#include "modes/tictactoe/constants.h"
#include "modes/tictactoe/match_manager.h"
#include "modes/tictactoe/player.h"
#include "modes/tictactoe/target.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/unknown_value.h"
#include "platform/physics/collider.h"
#include "platform/render/renderer.h"
#include "toolkit/physics/collider_handler.h"
#include "util/utilities.h"

void TicTacToeKickTrigger::OnEnable() {
    TicTacToeTarget::OnTargetTrigger.Add(this, &TicTacToeKickTrigger::EnableCollider);
}

void TicTacToeKickTrigger::OnDisable() {
    TicTacToeTarget::OnTargetTrigger.Remove(this, &TicTacToeKickTrigger::EnableCollider);
}

void TicTacToeKickTrigger::OnStart() {
    if (engine::Renderer* r = GetGameObject().GetComponent<engine::Renderer>())
        r->SetEnabled(false);
    // The handler must be looked up before the disarm below: both collider methods do nothing
    // while the reference is empty.
    _colliderHandler = GetGameObject().GetComponent<MzColliderHandler>();
    DisableCollider();
}

void TicTacToeKickTrigger::EnableCollider() {
    if (MzColliderHandler* handler = _colliderHandler.Get()) handler->EnableCollider();
}

void TicTacToeKickTrigger::DisableCollider() {
    if (MzColliderHandler* handler = _colliderHandler.Get()) handler->DisableCollier();
}

void TicTacToeKickTrigger::OnTriggerEnter(engine::Collider& other) {
    const MzLevelManager* level = MzLevelManager::Instance();
    if (!level || level->LevelState != MzLevelState::Progress) return;
    if (!other.GetGameObject().CompareTag(TicTacToeConstants::Tags::Football)) return;
    DisableCollider();
    TicTacToeKickTriggerEvent::KickTrigger();

    TicTacToeBall* ball = other.GetGameObject().GetComponentInParent<TicTacToeBall>(true);
    if (ball) {
        const glm::vec3 v = ball->GetCurrentVelocity();
        const float speed = glm::length(v);
        ball->SetCurrentVelocity(speed > 1e-5f ? v / speed * maxVelocity : glm::vec3(0.0f));
    }

    switch (TicTacToeMatchManager::AgentTurn()) {
        case TicTacToeMatchManager::MatchAgents::Opponent:
            TicTacToeOpponentEvent::KickToTarget(0);
            return;
        case TicTacToeMatchManager::MatchAgents::Player:
            break;
        default:
            engine::ThrowUnknownValue("AgentTurn");
    }
    const auto* player = dynamic_cast<const TicTacToePlayer*>(character.Get());
    if (player && player->HasTarget) {
        TicTacToePlayerEvent::KickToTarget(0);
        return;
    }
    StartRoutine(PlayerTurnRoutine(ball ? ball->rb.Get() : nullptr));
}

engine::Routine TicTacToeKickTrigger::PlayerTurnRoutine(engine::Rigidbody* /*rb*/) {
    engine::Ref<TicTacToePlayer> player = dynamic_cast<TicTacToePlayer*>(character.Get());
    if (!player) {
        engine::Log::Error("Kick trigger {0} has no player to wait for", GetGameObject().Name);
        co_return;
    }
    const TicTacToeMatchManager* match = TicTacToeMatchManager::Instance();
    const float t = match ? match->KickDelayFactor : 0.3f;
    const float timeToThink = match ? match->TimeToThink : 3.0f;
    // One clock for the ring, the digits and the deadline; opened before slow motion starts, so
    // the ring that appears with it shows the full time.
    TicTacToeDecisionClock::Start(timeToThink);
    MzGlobalTimeManagerEvent::DoSlowMotion(0);
    const float initialTime = t / timeToThink;
    while (TicTacToeDecisionClock::Remaining() > 0 && player && !player->HasTarget)
        co_await engine::WaitForFrame{};
    const float time = TicTacToeDecisionClock::Remaining();
    MzClickToSelectEvent::EnableClickToSelect(false);
    MzGlobalTimeManagerEvent::DoRealTime();
    TicTacToeDecisionClock::Stop();
    if (player && player->HasTarget) {
        TicTacToePlayerEvent::KickToTarget(initialTime - t / std::max(time, 1e-3f));
    } else if (MzLevelManager* level = MzLevelManager::Instance()) {
        // Out of time.
        level->LevelFailed();
    }
}
