#pragma once
// Wraps one physics body behind a small set of virtual operations, so subclasses (the ball) can
// change what a push, stop, freeze or throw does.

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"
#include "platform/physics/force_mode.h"
#include "platform/physics/rigidbody.h"

class MzRigidbodyBase : public engine::Component {
  public:
    // The body this component drives (set in the scene).
    engine::Ref<engine::Rigidbody> rb;

  protected:
    virtual void AddForce(const glm::vec3& force, engine::ForceMode mode);
    virtual void ResetVelocity();
    virtual void SetVelocity(const glm::vec3& velocity);
    virtual void SetKinematic(bool state);
    virtual glm::vec3 GetVelocity();
    virtual void LaunchProjectile(engine::Transform* targetTransform, float reachTime);

    // The body, or none with an error line naming the operation that needed it.
    engine::Rigidbody* Body(const char* operation);
};
