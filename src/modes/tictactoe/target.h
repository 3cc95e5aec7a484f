#pragma once
// The invisible target a kicker moves onto the chosen tile before kicking. When the ball reaches
// it, it sends the ball back to the side that kicks next, arms the kick triggers and switches the
// turn.

#include "framework/event_listener_interface.h"
#include "framework/events/tic_tac_toe_kick_trigger_event.h"
#include "framework/events/tic_tac_toe_match_manager_event.h"
#include "platform/core/component.h"
#include "platform/core/delegate_list.h"
#include "platform/core/ref.h"

namespace engine {
class Transform;
}
class MzColliderHandler;

class TicTacToeTarget : public engine::Component,
                        public Mazlo::Tools::Events::IMzEventListener<TicTacToeKickTriggerEvent>,
                        public Mazlo::Tools::Events::IMzEventListener<TicTacToeMatchManagerEvent> {
  public:
    // Invoked each time the ball reaches the target; the kick triggers arm themselves on it.
    static inline engine::DelegateList<> OnTargetTrigger;

    void EnableCollider();
    void DisableCollider();
    void OnSetTurn(MatchAgents matchAgent);
    // Where the ball goes back to (none before the first turn is set).
    engine::Transform* CurrentTarget() const { return _currentTarget.Get(); }

    void OnMzEvent(TicTacToeKickTriggerEvent e) override;
    void OnMzEvent(TicTacToeMatchManagerEvent e) override;

  protected:
    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;
    void OnTriggerEnter(engine::Collider& other) override;

  private:
    engine::Ref<MzColliderHandler> _colliderHandler;
    engine::Ref<engine::Transform> _currentTarget;
};
