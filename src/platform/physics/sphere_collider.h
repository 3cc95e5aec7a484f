#pragma once
// A sphere of `radius` around `center`; the object's largest scale axis scales it.

#include "platform/physics/collider.h"

namespace engine {

class SphereCollider : public Collider {
  public:
    float radius = 0.5f;

    ColliderShape Shape() const override { return ColliderShape::Sphere; }

  protected:
    glm::vec3 Dimensions() const override { return {radius, 0.0f, 0.0f}; }
};

}  // namespace engine
