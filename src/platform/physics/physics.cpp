/*
 * Forwards static calls to the PhysicsWorld of the current engine and holds no state of its own.
 * Setters, queries and SyncTransforms go through World(), so they need a current engine. The two
 * getters look the world up with FindSystem instead and answer with defaults when there is none.
 */
#include "platform/physics/physics.h"

#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"

namespace engine {

namespace {
// Equals the initial value of PhysicsWorld's _gravity; the two must change together, or the answer
// would depend on whether a world exists yet.
constexpr glm::vec3 kDefaultGravity{0.0f, -9.81f, 0.0f};
PhysicsWorld& World() {
    return Engine::Current().GetSystem<PhysicsWorld>();
}
}  // namespace

// The three getters resolve the reference at each call, so a hit left empty by a miss gives null
// from all of them.
Rigidbody* RaycastHit::GetRigidbody() const {
    Collider* c = collider.Get();
    return c ? c->AttachedRigidbody() : nullptr;
}
Transform* RaycastHit::GetTransform() const {
    Collider* c = collider.Get();
    return c ? &c->GetTransform() : nullptr;
}
GameObject* RaycastHit::GetGameObject() const {
    Collider* c = collider.Get();
    return c ? &c->GetGameObject() : nullptr;
}

glm::vec3 Physics::Gravity() {
    // Reading needs no world: without one the default holds.
    if (!Engine::HasCurrent()) return kDefaultGravity;
    const auto* world = Engine::Current().FindSystem<PhysicsWorld>();
    return world ? world->Gravity() : kDefaultGravity;
}

void Physics::SetGravity(const glm::vec3& gravity) {
    World().SetGravity(gravity);
}

bool Physics::QueriesHitTriggers() {
    if (!Engine::HasCurrent()) return true;
    const auto* world = Engine::Current().FindSystem<PhysicsWorld>();
    // The fallback of true matches the initial _queriesHitTriggers of the world.
    return world ? world->QueriesHitTriggers() : true;
}

void Physics::SetQueriesHitTriggers(bool hit) {
    World().SetQueriesHitTriggers(hit);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, LayerMask layerMask,
                      QueryTriggers triggers) {
    return World().Raycast(ray, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                      float maxDistance, LayerMask layerMask, QueryTriggers triggers) {
    // The direction goes on unnormalised; the world's Raycast divides it by its length.
    return World().Raycast(Ray{origin, direction}, hit, maxDistance, layerMask, triggers);
}

int Physics::OverlapSphere(const glm::vec3& center, float radius, Collider** results, int size,
                           LayerMask layerMask, QueryTriggers triggers) {
    return World().OverlapSphere(center, radius, results, size, layerMask, triggers);
}

void Physics::SyncTransforms() {
    World().SyncTransforms();
}

}  // namespace engine
