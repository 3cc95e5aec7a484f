/*
 * Reading and writing both go through Target(), so they act on the same transform.
 */
#include "toolkit/health/hittable_point.h"

glm::vec3 MzHittablePoint::GetHittablePoint() {
    return Target().Position();
}

void MzHittablePoint::SetHittablePoint(const glm::vec3& point) {
    Target().SetPosition(point);
}
