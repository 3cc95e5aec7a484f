#pragma once
// A footballer built from primitives (capsule torso and limbs, sphere head, box boots) with the
// part names the character animations pose, and an animator holding those states.

#include <glm/glm.hpp>

namespace engine {

class GameObject;
class Animator;

struct CharacterLook {
    glm::vec4 shirt{0.15f, 0.45f, 0.95f, 1};
    glm::vec4 shorts{0.95f, 0.95f, 0.97f, 1};
    glm::vec4 skin{0.96f, 0.78f, 0.62f, 1};
    glm::vec4 boots{0.12f, 0.12f, 0.14f, 1};
};

class PrimitiveCharacter {
  public:
    // Fills `root` (feet at its origin, facing +Z, about 1.8 tall) and returns its animator.
    static Animator& Build(GameObject& root, const CharacterLook& look = {});
};

}  // namespace engine
