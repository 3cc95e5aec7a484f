#pragma once
// The player's kicker: turns a tap on a tile into a kick. A tile chosen while the ball is still on
// its way back waits for the ball; the very first choice of a match the player opens kicks at once,
// since the ball already lies at the player's feet.

#include "framework/event_listener_interface.h"
#include "framework/events/click_to_select_event.h"
#include "framework/events/tic_tac_toe_player_event.h"
#include "platform/core/ref.h"
#include "toolkit/animation/character_base.h"

namespace engine {
class Animator;
class GameObject;
class Transform;
}  // namespace engine

class TicTacToePlayer : public MzCharacterBase,
                        public Mazlo::Tools::Events::IMzEventListener<MzClickToSelectEvent>,
                        public Mazlo::Tools::Events::IMzEventListener<TicTacToePlayerEvent> {
  public:
    TicTacToePlayer();

    // Seconds from the kick animation's start to the launch of the ball.
    float kickDelay = 0.3f;
    engine::Ref<engine::Animator> animator;
    // Flight time of the ball to the target.
    float reachTime = 0.7f;
    // A tile has been chosen and not yet kicked.
    bool HasTarget = false;
    // The chosen tile.
    engine::Ref<engine::Transform> Target;

    void OnSelect(engine::GameObject* go);
    void KickToTarget(float timePassedInDecision);
    void Kick();

    void OnMzEvent(MzClickToSelectEvent e) override;
    void OnMzEvent(TicTacToePlayerEvent e) override;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void SetTarget(engine::Transform* targetT, float timePassedInDecision);
    void PlayKickAnimation();
    void PlayVictoryAnimation();
    void PlayDefeatAnimation();

    bool _firstBall = false;
};
