#pragma once
// A kicker figure built from primitives: a body (torso and head) that carries the legs and arms as
// named parts the animator turns, and the states the kickers play ("Idle", "Kick", "Victory",
// "Defeat"). Each part is one renderer with a sub-mesh per colour.

#include <glm/glm.hpp>

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

namespace content {

struct KickerLook {
    glm::vec4 shirt{0.15f, 0.4f, 0.95f, 1.0f};
    glm::vec4 shorts{0.95f, 0.95f, 0.95f, 1.0f};
    glm::vec4 skin{0.93f, 0.75f, 0.6f, 1.0f};
    // Kicks with the left leg (a kicker standing to the right of the ball).
    bool leftFooted = false;
};

// Fills `root` (standing on its origin, facing +Z) with the figure; returns its animator.
engine::Animator& BuildKicker(engine::GameObject& root, const KickerLook& look);

}  // namespace content
