#pragma once
// The inside of the physics world: the Bullet world and the slots of its colliders and bodies.
// physics_world_impl.cpp keeps the slots in step with the components; trigger_contacts.cpp finds
// and delivers the trigger pairs of a step.

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/ref.h"
#include "platform/physics/physics_slots.h"
#include "platform/physics/physics_world.h"

namespace engine {

namespace detail {

// Every trigger a fast body's shape passes on its way through one step.
struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    bool needsCollision(btBroadphaseProxy* proxy) const override;
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override;
    const BodySlot* self = nullptr;
    std::vector<ColliderSlot*> hits;
};

}  // namespace detail

struct PhysicsWorld::Impl {
    using BodySlot = detail::BodySlot;
    using ColliderSlot = detail::ColliderSlot;
    using Pair = detail::Pair;

    Impl();

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    btEmptyShape emptyShape;

    std::vector<std::unique_ptr<ColliderSlot>> colliders;  // registration order
    std::vector<std::unique_ptr<BodySlot>> bodies;
    std::uint64_t nextId = 0;
    float lastStep = 0.02f;
    std::vector<Pair> pairs;  // trigger pairs in contact after the last step, sorted
    std::vector<Pair> found;
    detail::SweepCallback sweep;

    struct Contact {
        Ref<Collider> a, b;
        bool enter;
    };
    std::vector<Contact> contacts;
    PhysicsWorld* owner = nullptr;
    bool boundsStale = false;

    void RefreshBounds();

    // --- colliders ---
    void AddStaticObject(ColliderSlot& s);
    void RemoveOwnObject(ColliderSlot& s);
    void Attach(ColliderSlot& s, BodySlot& b);
    // Takes a collider off its body; the body's shape is rebuilt before the collider's is freed.
    void Detach(ColliderSlot& s);
    // The nearest enabled body on the collider's object or its ancestors, other than `except`.
    static BodySlot* BodyFor(const Collider& c, const Rigidbody* except = nullptr);
    void Place(ColliderSlot& s, BodySlot* b);
    void RemovePairsOf(const ColliderSlot& s);

    // --- bodies ---
    void BuildBodyShape(BodySlot& b);
    // Hands the body's configured fields to Bullet; `dt` is the coming step (0: the last one).
    void Refresh(BodySlot& b, float dt);
    void MoveFollowers(BodySlot& b);
    // A transform moved by game code moves the body (a teleport keeps the velocity; a kinematic
    // body's move becomes its velocity for the next step).
    void TakePose(BodySlot& b);
    // Takes changed collider fields and moved static colliders into the world.
    void SyncColliders();
    void Sync(float dt);

    // --- trigger contacts ---
    void AddFound(ColliderSlot* x, ColliderSlot* y);
    void FindTriggerPairs();
    // Hands the enter/exit contacts found by the last FindTriggerPairs to both objects.
    void DeliverContacts();
};

}  // namespace engine
