#pragma once
// What a fighter does once the fight has begun: it picks the nearest standing rival, walks up to
// it on the navigation mesh (around the obstacles and the other fighters), and in reach it stops,
// turns to it and strikes with its sport's blow, the damage landing at the blow's impact. It picks
// again when its rival falls, cheers when no rival is left, and stands still once it has fallen.

#include <vector>

#include <glm/glm.hpp>

#include "content/merger/level.h"
#include "content/merger/unit_look.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace engine {
class Animator;
}
class MzHealth;
class MzHittablePoint;
class MzNavmeshAgentBase;

namespace content {

class FighterBrain : public engine::Component {
  public:
    Side side = Side::Player;
    FighterStats stats{100, 10, 2.3f, 1.0f};
    StrikeTiming strike{0.75f, 0.38f};
    // The pause after a blow before the next one.
    float recovery = 0.3f;
    // How often the nearest rival is looked for again (seconds).
    static constexpr float kRethink = 0.4f;

    engine::Ref<MzHealth> health;
    engine::Ref<MzNavmeshAgentBase> navigation;
    engine::Ref<engine::Animator> animator;
    engine::Ref<MzHittablePoint> hittable;

    // Damage this fighter has dealt so far.
    float dealt = 0;

    bool Standing() const;
    FighterBrain* Target() const { return _target.Get(); }

    // Every fighter on the pitch, standing or fallen.
    static const std::vector<FighterBrain*>& All() { return _all; }
    static int Standing(Side side);

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

  private:
    FighterBrain* Nearest() const;
    void Play(const char* state);
    void Land();
    void Fallen();

    engine::Ref<FighterBrain> _target;
    float _rethink = 0;
    float _cooldown = 0;
    float _strikeTime = -1;  // into the running blow; < 0 when not striking
    bool _landed = false;
    bool _walking = false;
    glm::vec3 _destination{0};
    bool _fallen = false;
    bool _cheering = false;

    static std::vector<FighterBrain*> _all;
};

}  // namespace content
