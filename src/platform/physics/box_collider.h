#pragma once
// A box of `size` around `center`, turned and scaled with its object.

#include "platform/physics/collider.h"

namespace engine {

class BoxCollider : public Collider {
  public:
    glm::vec3 size{1.0f};

    ColliderShape Shape() const override { return ColliderShape::Box; }

  protected:
    glm::vec3 Dimensions() const override { return size; }
};

}  // namespace engine
