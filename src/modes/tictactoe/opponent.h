#pragma once
// The opponent's kicker: asks the AI for a tile when it is told to kick, and kicks there.

#include "framework/event_listener_interface.h"
#include "framework/events/tic_tac_toe_opponent_event.h"
#include "platform/core/ref.h"
#include "toolkit/animation/character_base.h"

namespace engine {
class Animator;
class Transform;
}  // namespace engine

class TicTacToeOpponent : public MzCharacterBase,
                          public Mazlo::Tools::Events::IMzEventListener<TicTacToeOpponentEvent> {
  public:
    TicTacToeOpponent();

    // Seconds from the kick animation's start to the launch of the ball.
    float kickDelay = 0.3f;
    engine::Ref<engine::Animator> animator;
    // Flight time of the ball to the target.
    float reachTime = 0.7f;

    void KickToTarget();

    void OnMzEvent(TicTacToeOpponentEvent e) override;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void SetTarget(engine::Transform* targetT);
    void Kick();
    void PlayKickAnimation();
    void PlayVictoryAnimation();
    void PlayDefeatAnimation();
};
