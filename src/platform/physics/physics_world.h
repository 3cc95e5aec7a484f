#pragma once
// The physical world of the loaded scenes, on Bullet. Colliders and bodies join it when they are
// enabled on active objects and leave it when they are disabled or destroyed, so the objects of an
// unloaded scene leave with it and persistent ones stay.
//
// One fixed step (Engine: OnFixedStep, scaled time, after the components' fixed updates):
//   1. take the configured fields and transform changes of colliders and bodies
//   2. step the simulation by dt
//   3. write body poses back to their transforms
//   4. find the trigger pairs (contacts of the step, plus a sweep of fast bodies so they cannot
//      skip a thin trigger between two steps) and deliver enter/exit to both objects
// Same inputs give the same trajectories: nothing depends on the wall clock or on addresses.

#include <glm/glm.hpp>

#include <cstddef>
#include <memory>

#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/physics/force_mode.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/physics.h"

namespace engine {

class Collider;
class Rigidbody;

class PhysicsWorld : public EngineSystem {
  public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    static PhysicsWorld& Current() { return Engine::Current().GetSystem<PhysicsWorld>(); }

    glm::vec3 Gravity() const { return _gravity; }
    void SetGravity(const glm::vec3& gravity);
    bool QueriesHitTriggers() const { return _queriesHitTriggers; }
    void SetQueriesHitTriggers(bool hit) { _queriesHitTriggers = hit; }

    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, LayerMask layerMask,
                 QueryTriggers triggers);
    int OverlapSphere(const glm::vec3& center, float radius, Collider** results, int size,
                      LayerMask layerMask, QueryTriggers triggers);
    // Takes configured fields and transform changes into the world without stepping it.
    void SyncTransforms();

    // One step of `dt` seconds (scaled time) with its trigger contacts.
    void OnFixedStep(float dt) override;

    std::size_t ColliderCount() const;
    std::size_t BodyCount() const;

  private:
    friend class Collider;
    friend class Rigidbody;
    struct Impl;

    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    glm::vec3 BodyVelocity(const Rigidbody& body) const;
    void SetBodyVelocity(Rigidbody& body, const glm::vec3& velocity);
    glm::vec3 BodyAngularVelocity(const Rigidbody& body) const;
    void SetBodyAngularVelocity(Rigidbody& body, const glm::vec3& velocity);
    void AddBodyForce(Rigidbody& body, const glm::vec3& force, ForceMode mode);
    void AddBodyTorque(Rigidbody& body, const glm::vec3& torque, ForceMode mode);
    glm::vec3 BodyPosition(const Rigidbody& body) const;
    static Rigidbody* BodyOf(const Collider& collider);

    std::unique_ptr<Impl> _impl;
    glm::vec3 _gravity{0.0f, -9.81f, 0.0f};
    bool _queriesHitTriggers = true;
};

}  // namespace engine
