#pragma once
// Brings the camera down to the fight while it lasts: when the fight starts the camera glides in
// until the fighters still standing fill the screen below the HUD (as close as `nearest` allows,
// so a level 1 fighter reads on a phone), follows them as they meet and fall, and when the fight
// ends glides back to the whole pitch, where the board and the end panel are seen. Only the
// camera's place changes, never its turn, so the badges and bars that face it are left alone.

#include <vector>

#include <glm/glm.hpp>

#include "modes/merger/fight/fight_side.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace engine {
class Camera;
}

namespace content {

class FightCamera : public engine::Component {
  public:
    // On the own object when unset.
    engine::Ref<engine::Camera> camera;
    // The closest the camera comes to the ground point it looks at (metres).
    float nearest = 10.5f;
    // Shares of the screen kept clear of fighters: the top (points, level, team bars), the sides
    // and the bottom.
    float topMargin = 0.25f;
    float sideMargin = 0.07f;
    float bottomMargin = 0.07f;
    // How fast it closes on where it wants to be (a share of the way a second, exponentially).
    float follow = 2.2f;
    // How often it looks again for where it wants to be (seconds of game time); it glides on
    // towards the last answer in between.
    float reframeEvery = 0.1f;

    void OnFightStart();
    void OnFightEnd(FightOutcome outcome);
    bool Framing() const { return _framing; }
    // Where the camera stands to see the whole pitch (taken when the component starts).
    glm::vec3 PitchView() const { return _pitchView; }
    // Where the camera would stand to frame `points` (world points that must be seen).
    glm::vec3 ViewOf(const std::vector<glm::vec3>& points) const;

  protected:
    void OnStart() override;
    void OnUpdate() override;

  private:
    engine::Camera* Cam() const;

    glm::vec3 _pitchView{0};
    glm::vec3 _target{0};
    float _sinceFramed = 1e9f;
    bool _started = false;
    bool _framing = false;
    // Gliding back to the pitch view.
    bool _returning = false;
};

}  // namespace content
