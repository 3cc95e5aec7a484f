#pragma once
// How a fighter shows what happens to it: every blow it takes flies off as a hit text and a thump,
// with a quick squash of the figure, and its health bar shows from the first blow on; at zero
// health it falls over, lies a moment and fades away, its ring, badge and health bar going with
// it.

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace engine {
class Animator;
class GameObject;
class Transform;
}  // namespace engine

namespace content {

class FighterFeel : public engine::Component {
  public:
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Transform> figure;
    // Where hit texts start (over the head).
    engine::Ref<engine::Transform> hitPoint;
    // Hidden the moment the fighter goes down.
    engine::Ref<engine::GameObject> badge;
    engine::Ref<engine::GameObject> healthBar;
    engine::Ref<engine::GameObject> ring;

    static constexpr float kLieTime = 0.9f;
    static constexpr float kFadeTime = 0.6f;

    void OnHit(float damage);
    void OnDown();
    bool IsDown() const { return _down; }

  private:
    engine::Routine FallAndFade();

    bool _down = false;
};

}  // namespace content
