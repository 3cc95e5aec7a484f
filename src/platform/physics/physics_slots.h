#pragma once
// What the physics world keeps for each collider and body in it, and how a Bullet object leads
// back to them.

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <glm/glm.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/physics/collider.h"
#include "platform/physics/collider_geometry.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/world_pose.h"

namespace engine::detail {

// What a Bullet object's user pointer points at.
constexpr int kColliderObject = 1;
constexpr int kBodyObject = 2;

struct BodySlot;

struct ColliderSlot {
    Collider* collider = nullptr;
    std::uint64_t id = 0;
    BodySlot* body = nullptr;  // the body it moves with, or none (static)
    std::unique_ptr<btCollisionShape> shape;
    // Its own Bullet object: static colliders and the triggers of a body. Solid colliders of a body
    // are part of the body's shape instead.
    std::unique_ptr<btCollisionObject> object;
    ShapeKey key;
    glm::vec3 center{0.0f};
    bool trigger = false;
    float friction = 0.0f;
    float bounciness = 0.0f;
    Pose pose;                 // the object's world pose as last taken
    LocalChain chain;          // what `pose` was composed from
    btTransform offset;        // the collider's frame in its body's frame
    float innerRadius = 0.0f;  // the smallest half extent of the shape
    RayShape rayShape;
};

struct BodySlot {
    Rigidbody* rigidbody = nullptr;
    std::uint64_t id = 0;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btSphereShape> sweepSphere;
    std::vector<ColliderSlot*> solids;    // children of the body's shape, in this order
    std::vector<ColliderSlot*> triggers;  // own objects that follow the body
    btConvexShape* sweepShape = nullptr;  // swept against triggers when the body moves fast
    float innerRadius = 0.0f;
    bool shapeDirty = true;
    bool inWorld = false;
    // Settings as last handed to Bullet.
    bool kinematic = false;
    bool useGravity = true;
    float mass = -1.0f;
    float drag = -1.0f;
    float angularDrag = -1.0f;
    float dampingStep = -1.0f;
    CollisionDetectionMode detection = CollisionDetectionMode::Discrete;
    bool detectionSet = false;
    float friction = -1.0f;
    float bounciness = -1.0f;
    glm::vec3 gravity{0.0f};
    Pose pose;  // the transform's world pose as last written or taken
    btVector3 before{0, 0, 0};
};

// A pair of colliders in contact, the lower registration id first.
struct Pair {
    std::uint64_t a, b;
    ColliderSlot* first;
    ColliderSlot* second;
    bool operator<(const Pair& o) const { return a != o.a ? a < o.a : b < o.b; }
    bool operator==(const Pair& o) const { return a == o.a && b == o.b; }
};

inline Pair MakePair(ColliderSlot* x, ColliderSlot* y) {
    if (x->id > y->id) std::swap(x, y);
    return {x->id, y->id, x, y};
}

// The collider a Bullet object stands for; for a body's compound shape, the child's.
inline ColliderSlot* SlotOf(const btCollisionObject* o, int childIndex) {
    if (o->getUserIndex() == kColliderObject)
        return static_cast<ColliderSlot*>(o->getUserPointer());
    if (o->getUserIndex() == kBodyObject) {
        auto* b = static_cast<BodySlot*>(o->getUserPointer());
        if (b->solids.empty()) return nullptr;
        const auto i = childIndex >= 0 && childIndex < static_cast<int>(b->solids.size())
                           ? static_cast<std::size_t>(childIndex)
                           : 0;
        return b->solids[i];
    }
    return nullptr;
}

// Layer and trigger filter shared by the queries; reads the live fields.
inline bool PassesQuery(const ColliderSlot* s, LayerMask mask, bool hitTriggers) {
    if (!s) return false;
    const Collider& c = *s->collider;
    if (!hitTriggers && c.isTrigger) return false;
    return mask.Contains(c.GetGameObject().Layer);
}

}  // namespace engine::detail
