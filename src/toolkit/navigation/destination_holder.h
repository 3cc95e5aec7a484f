#pragma once
// Holds where a walking character is headed: a transform, read in world space. Without one set,
// the getters write an error line and give the origin and no rotation.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"

class MzDestinationHolder : public engine::Component {
  public:
    // Set in the scene or by SetDestination.
    engine::Ref<engine::Transform> destination;

    void SetDestination(engine::Transform* target);
    engine::Transform* GetDestination() const { return destination.Get(); }
    glm::vec3 GetDestinationPosition();
    glm::quat GetDestinationRotation();
};
