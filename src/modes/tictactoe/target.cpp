#include "modes/tictactoe/target.h"

#include <stdexcept>

#include "flow/game_manager.h"
#include "framework/events/rigid_body_event.h"
#include "framework/register_event.h"
#include "modes/tictactoe/ball.h"
#include "modes/tictactoe/constants.h"
#include "modes/tictactoe/kick_trigger.h"
#include "modes/tictactoe/match_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/unknown_value.h"
#include "platform/physics/collider.h"
#include "platform/render/renderer.h"
#include "toolkit/physics/collider_handler.h"

using namespace Mazlo::Tools::Events;

namespace {
// Flight time of the ball from the target back to a kick point, when the kick point is higher.
constexpr float kReturnReachTime = 0.7f;
}  // namespace

void TicTacToeTarget::OnEnable() {
    MzEventStartListening<TicTacToeKickTriggerEvent>(this);
    MzEventStartListening<TicTacToeMatchManagerEvent>(this);
}

void TicTacToeTarget::OnDisable() {
    MzEventStopListening<TicTacToeKickTriggerEvent>(this);
    MzEventStopListening<TicTacToeMatchManagerEvent>(this);
}

void TicTacToeTarget::OnStart() {
    // Hides the object through its renderer alone, which leaves its collider able to sense the
    // ball.
    if (engine::Renderer* r = GetGameObject().GetComponent<engine::Renderer>())
        r->SetEnabled(false);
    _colliderHandler = GetGameObject().GetComponent<MzColliderHandler>();
}

void TicTacToeTarget::EnableCollider() {
    if (MzColliderHandler* handler = _colliderHandler.Get()) handler->EnableCollider();
}

void TicTacToeTarget::DisableCollider() {
    if (MzColliderHandler* handler = _colliderHandler.Get()) handler->DisableCollier();
}

void TicTacToeTarget::OnSetTurn(MatchAgents matchAgent) {
    const TicTacToeMatchManager* match = TicTacToeMatchManager::Instance();
    switch (matchAgent) {
        // While one side kicks, the ball comes back to the other side's kick point.
        case MatchAgents::Opponent:
            _currentTarget = match ? match->GetPlayerKickTriggerTransform() : nullptr;
            return;
        case MatchAgents::Player:
            _currentTarget = match ? match->GetOpponentKickTriggerTransform() : nullptr;
            return;
    }
    engine::ThrowUnknownValue("matchAgent");
}

void TicTacToeTarget::OnMzEvent(TicTacToeKickTriggerEvent e) {
    switch (e.Event) {
        case TicTacToeKickTriggerEvents::OnKickTrigger:
            EnableCollider();
            return;
    }
    engine::ThrowUnknownValue("Event");
}

void TicTacToeTarget::OnMzEvent(TicTacToeMatchManagerEvent e) {
    switch (e.Event) {
        case TicTacToeMatchManagerEvents::OnSetTurn:
            OnSetTurn(e.Agent);
            return;
        case TicTacToeMatchManagerEvents::SwitchTurn:
            return;
    }
    engine::ThrowUnknownValue("Event");
}

void TicTacToeTarget::OnTriggerEnter(engine::Collider& other) {
    if (!other.GetGameObject().CompareTag(TicTacToeConstants::Tags::Football)) return;
    // The collider stays off until the next kick trigger event, so contact as the ball leaves
    // doesn't count as another hit.
    DisableCollider();
    // Stop and freeze the ball, then throw it back to the next kicker.
    MzRigidBodyEvent<TicTacToeBall>::SetKinematic(true);
    MzRigidBodyEvent<TicTacToeBall>::ResetVelocity();
    if (engine::Transform* back = _currentTarget.Get())
        MzRigidBodyEvent<TicTacToeBall>::LaunchProjectile(back, kReturnReachTime);
    else
        engine::Log::ErrorText("The ball reached the target before any turn was set");
    OnTargetTrigger.Invoke();
    // Comes after the throw, because a turn set during this call would move _currentTarget to the
    // other side's kick point. In the player's turn, for example, the ball must leave for the
    // opponent's point before the turn passes to the opponent and _currentTarget becomes the
    // player's.
    if (TicTacToeMatchManager* match = TicTacToeMatchManager::Instance()) match->SwitchTurn();
    MzGameManager::PlayHaptics(engine::HapticPreset::RigidImpact);
}
