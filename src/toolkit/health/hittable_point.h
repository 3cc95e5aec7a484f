#pragma once
// Tells attackers where to aim: a chest or head point of a character, or the object itself when
// no point is set.

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"
#include "toolkit/health/hittable_interfaces.h"

class MzHittablePoint : public engine::Component, public IMzHittable {
  public:
    engine::Ref<engine::Transform> hittablePoint;

    // The world position of the point (or of the own object).
    glm::vec3 GetHittablePoint() override;
    // Moves the point (or the own object) to the world position `point`.
    void SetHittablePoint(const glm::vec3& point) override;

  private:
    engine::Transform& Target() const { return hittablePoint ? *hittablePoint : GetTransform(); }
};
