/*
 * Forwards a body component's calls to the physics world while it has a slot there, and falls back
 * to local state otherwise. Enabling adds the body to the world and disabling removes it. Outside
 * the world, velocities are kept in the pending fields and read back from them.
 */
#include "platform/physics/rigidbody.h"

#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "platform/physics/physics_world.h"

namespace engine {

namespace {
// Null when the body has no slot or the world system is not found; callers must handle both alike.
PhysicsWorld* WorldOf(const Rigidbody& rb) {
    return rb.InWorld() ? Engine::Current().FindSystem<PhysicsWorld>() : nullptr;
}
}  // namespace

void Rigidbody::OnEnable() {
    Engine::Current().GetSystem<PhysicsWorld>().AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (auto* world = WorldOf(*this)) world->RemoveBody(*this);
}

glm::vec3 Rigidbody::Velocity() const {
    auto* world = WorldOf(*this);
    return world ? world->BodyVelocity(*this) : _pendingVelocity;
}

void Rigidbody::SetVelocity(const glm::vec3& velocity) {
    if (auto* world = WorldOf(*this))
        world->SetBodyVelocity(*this, velocity);
    else
        _pendingVelocity = velocity;
}

glm::vec3 Rigidbody::AngularVelocity() const {
    auto* world = WorldOf(*this);
    return world ? world->BodyAngularVelocity(*this) : _pendingAngularVelocity;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& velocity) {
    if (auto* world = WorldOf(*this))
        world->SetBodyAngularVelocity(*this, velocity);
    else
        _pendingAngularVelocity = velocity;
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    // Unlike velocities, forces are not stored for later: outside the world the call has no
    // effect.
    if (auto* world = WorldOf(*this)) world->AddBodyForce(*this, force, mode);
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    if (auto* world = WorldOf(*this)) world->AddBodyTorque(*this, torque, mode);
}

glm::vec3 Rigidbody::Position() const {
    auto* world = WorldOf(*this);
    return world ? world->BodyPosition(*this) : GetTransform().Position();
}

}  // namespace engine
