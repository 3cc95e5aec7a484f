#pragma once
// A capsule around `center`: `height` from end to end (caps included, never less than the
// diameter), along the local axis `direction` (0 = X, 1 = Y, 2 = Z).

#include "platform/physics/collider.h"

namespace engine {

class CapsuleCollider : public Collider {
  public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

    ColliderShape Shape() const override { return ColliderShape::Capsule; }

  protected:
    glm::vec3 Dimensions() const override {
        return {radius, height, static_cast<float>(direction)};
    }
};

}  // namespace engine
