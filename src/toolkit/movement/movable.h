#pragma once
// Something that can be steered toward a point.

#include <glm/glm.hpp>

class IMzMovable {
  public:
    virtual ~IMzMovable() = default;
    virtual void Move(const glm::vec3& pos) = 0;
};
