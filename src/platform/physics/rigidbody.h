#pragma once
// A body moved by the physical world: gravity, forces, collisions. It carries the colliders of its
// object and of descendants that have no body of their own. After each physics step the world
// writes the body's pose to its transform; a transform changed by game code between steps moves
// the body there (velocity kept). A kinematic body is not moved by the world: game code moves its
// transform, and it pushes dynamic bodies aside.
//
// The configured fields may change at run time; they take effect at the next step, or at once for
// the velocity and force calls below.

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/physics/force_mode.h"

namespace engine {

class PhysicsWorld;
namespace detail {
struct BodySlot;
}

class Rigidbody : public Component {
  public:
    float mass = 1.0f;
    // Each step the velocity is scaled by (1 - drag * step), at least 0.
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    CollisionDetectionMode collisionDetectionMode = CollisionDetectionMode::Discrete;

    glm::vec3 Velocity() const;
    void SetVelocity(const glm::vec3& velocity);
    // Radians per second about the world axes.
    glm::vec3 AngularVelocity() const;
    void SetAngularVelocity(const glm::vec3& velocity);

    // Force and Acceleration act during the next fixed step; Impulse and VelocityChange at once.
    // Kinematic bodies and bodies outside the world ignore them.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);

    // World position of the body as of the last physics step (its transform's while outside the
    // world).
    glm::vec3 Position() const;
    bool InWorld() const { return _slot != nullptr; }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class PhysicsWorld;
    detail::BodySlot* _slot = nullptr;
    // Velocities set while outside the world, applied when it joins.
    glm::vec3 _pendingVelocity{0.0f};
    glm::vec3 _pendingAngularVelocity{0.0f};
};

}  // namespace engine
