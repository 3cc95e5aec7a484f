#pragma once
// How a fighter shows what happens to it: every blow it takes flies off as a number in its team's
// colour (FightHitNumbers; a hit text when the scene has none) and a thump,
// with a quick squash of the figure, and its health bar shows from the first blow on; the ball it
// kicks or throws leaves its foot or hand, a new one there a moment later; at zero health it lies
// a moment where it fell and fades away, its ring, badge and health bar going with it. The fighter
// plays the animations; this adds the rest through the fighter's hooks.

#include "content/merger/unit_look.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace content {

class FightHitNumbers;

class FighterFeel : public engine::Component {
  public:
    Side side = Side::Player;
    engine::Ref<engine::Transform> figure;
    // Where the numbers of the blows start (over the head and its bar).
    engine::Ref<engine::Transform> hitPoint;
    // Hidden the moment the fighter goes down.
    engine::Ref<engine::GameObject> badge;
    engine::Ref<engine::GameObject> healthBar;
    engine::Ref<engine::GameObject> ring;
    // The figure's own ball, hidden while the one it kicked or threw flies.
    engine::Ref<engine::GameObject> ball;

    static constexpr float kLieTime = 0.9f;
    static constexpr float kFadeTime = 0.6f;
    static constexpr float kNewBallTime = 0.45f;

    void OnHit(float damage);
    void OnDown();
    // The blow lands or the ball leaves.
    void OnStrike();
    bool IsDown() const { return _down; }

  protected:
    void OnStart() override;

  private:
    engine::Routine FallAndFade();
    engine::Routine NewBall();

    engine::Ref<FightHitNumbers> _numbers;
    bool _down = false;
};

}  // namespace content
