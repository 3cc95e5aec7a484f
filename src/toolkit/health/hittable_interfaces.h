#pragma once
// Where an attacker aims at an object, split into reading and moving that point.

#include <glm/glm.hpp>

class IMzGetHittablePoint {
  public:
    virtual ~IMzGetHittablePoint() = default;
    virtual glm::vec3 GetHittablePoint() = 0;
};

class IMzSetHittablePoint {
  public:
    virtual ~IMzSetHittablePoint() = default;
    virtual void SetHittablePoint(const glm::vec3& point) = 0;
};

class IMzHittable : public IMzGetHittablePoint, public IMzSetHittablePoint {};
