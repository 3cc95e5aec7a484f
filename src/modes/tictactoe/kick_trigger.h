#pragma once
// The trigger at a kicker's feet. When the ball sent back from the board arrives, it sets the
// ball's speed and starts the next kick: at once for the opponent, at once for the player when a
// tile is already chosen, and otherwise through the player's turn routine, which slows time and
// gives the player a limited real time to choose before the level is lost.

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace engine {
class Transform;
class Rigidbody;
}  // namespace engine
class MzCharacterBase;
class MzColliderHandler;

class TicTacToeKickTrigger : public engine::Component {
  public:
    // The kicker standing at this trigger.
    engine::Ref<MzCharacterBase> character;
    // The kick point the ball is sent back to when this side kicks next.
    engine::Ref<engine::Transform> targetTransform;
    // Speed given to the arriving ball.
    float maxVelocity = 7.0f;

    void EnableCollider();
    void DisableCollider();
    engine::Transform* GetTargetTransform() const { return targetTransform.Get(); }

  protected:
    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;
    void OnTriggerEnter(engine::Collider& other) override;

  private:
    engine::Routine PlayerTurnRoutine(engine::Rigidbody* rb);

    engine::Ref<MzColliderHandler> _colliderHandler;
};
