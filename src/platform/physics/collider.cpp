/*
 * Ties a collider's enabled state to its registration with PhysicsWorld.
 */
#include "platform/physics/collider.h"

#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace engine {

Rigidbody* Collider::AttachedRigidbody() const {
    return PhysicsWorld::BodyOf(*this);
}

void Collider::OnEnable() {
    Engine::Current().GetSystem<PhysicsWorld>().AddCollider(*this);
}

void Collider::OnDisable() {
    if (!_slot) return;
    // FindSystem may give null, so with no physics world there is nothing to leave.
    if (auto* world = Engine::Current().FindSystem<PhysicsWorld>()) world->RemoveCollider(*this);
}

}  // namespace engine
