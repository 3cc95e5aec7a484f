#include "platform/physics/physics_world.h"

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace engine {

namespace {

// What a Bullet object's user pointer points at.
constexpr int kColliderObject = 1;
constexpr int kBodyObject = 2;

constexpr int kStaticGroup = btBroadphaseProxy::StaticFilter;
constexpr int kStaticMask = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter;
constexpr int kDynamicGroup = btBroadphaseProxy::DefaultFilter;
constexpr int kKinematicGroup = btBroadphaseProxy::KinematicFilter;
constexpr int kAllMask = btBroadphaseProxy::AllFilter;

btVector3 ToBt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
btQuaternion ToBt(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
glm::quat ToGlm(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}

// Friction is the average of the two colliders', bounce the larger of the two: a bouncy ball
// bounces on any ground.
btScalar CombinedFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getFriction() + b->getFriction()) * btScalar(0.5);
}
btScalar CombinedRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return std::max(a->getRestitution(), b->getRestitution());
}

}  // namespace

namespace detail {

// World position, rotation and scale of a transform, composed through its parents the way the
// hierarchy applies them (no shear).
struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    bool operator==(const Pose&) const = default;
};

Pose WorldPose(const GameObject& go) {
    const Transform& t = go.GetTransform();
    Pose w{t.LocalPosition(), t.LocalRotation(), t.LocalScale()};
    for (const GameObject* g = go.Parent(); g; g = g->Parent()) {
        const Transform& p = g->GetTransform();
        w.position = p.LocalPosition() + p.LocalRotation() * (p.LocalScale() * w.position);
        w.rotation = p.LocalRotation() * w.rotation;
        w.scale = p.LocalScale() * w.scale;
    }
    return w;
}
Pose WorldPose(const Transform& t) {
    return WorldPose(t.GetGameObject());
}

// Everything a collider's Bullet shape is built from.
struct ShapeKey {
    ColliderShape kind = ColliderShape::Box;
    glm::vec3 dimensions{0.0f};
    glm::vec3 scale{1.0f};
    bool operator==(const ShapeKey&) const = default;
};

// The local values of a transform and its ancestors as last seen: unchanged values mean an
// unchanged world pose.
class LocalChain {
  public:
    // Walks objects, not transforms: those accessors are inline and this runs for every
    // collider every step.
    bool Same(const GameObject& go) const {
        std::size_t i = 0;
        for (const GameObject* g = &go; g; g = g->Parent(), ++i) {
            if (i >= _links.size()) return false;
            const Link& l = _links[i];
            const Transform& t = g->GetTransform();
            if (l.t != &t || l.position != t.LocalPosition() || l.rotation != t.LocalRotation() ||
                l.scale != t.LocalScale())
                return false;
        }
        return i == _links.size();
    }
    void Take(const GameObject& go) {
        _links.clear();
        for (const GameObject* g = &go; g; g = g->Parent()) {
            const Transform& t = g->GetTransform();
            _links.push_back({&t, t.LocalPosition(), t.LocalRotation(), t.LocalScale()});
        }
    }

  private:
    struct Link {
        const Transform* t;
        glm::vec3 position;
        glm::quat rotation;
        glm::vec3 scale;
    };
    std::vector<Link> _links;
};

// The exact shape, for ray casts: Bullet's convex ray tests err by millimetres near margins.
struct RayShape {
    ColliderShape kind = ColliderShape::Box;
    glm::vec3 half{0.5f};  // box half extents
    float radius = 0.5f;
    float halfLength = 0;  // capsule: half the distance between the cap centres
    int axis = 1;
};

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

}  // namespace detail

using detail::BodySlot;
using detail::ColliderSlot;
using detail::Pose;
using detail::RayShape;
using detail::ShapeKey;
using detail::WorldPose;

namespace {

// A pair of colliders in contact, the lower registration id first.
struct Pair {
    std::uint64_t a, b;
    ColliderSlot* first;
    ColliderSlot* second;
    bool operator<(const Pair& o) const { return a != o.a ? a < o.a : b < o.b; }
    bool operator==(const Pair& o) const { return a == o.a && b == o.b; }
};

Pair MakePair(ColliderSlot* x, ColliderSlot* y) {
    if (x->id > y->id) std::swap(x, y);
    return {x->id, y->id, x, y};
}

// The collider a Bullet object stands for; for a body's compound shape, the child's.
ColliderSlot* SlotOf(const btCollisionObject* o, int childIndex) {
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
bool PassesQuery(const ColliderSlot* s, LayerMask mask, bool hitTriggers) {
    if (!s) return false;
    const Collider& c = *s->collider;
    if (!hitTriggers && c.isTrigger) return false;
    return mask.Contains(c.GetGameObject().Layer);
}

ShapeKey KeyOf(const glm::vec3& scale, ColliderShape kind, const glm::vec3& dims) {
    return {kind, dims, scale};
}

btTransform FrameOf(const Pose& pose, const glm::vec3& center) {
    return btTransform(ToBt(pose.rotation),
                       ToBt(pose.position + pose.rotation * (pose.scale * center)));
}

std::unique_ptr<btCollisionShape> BuildShape(const ShapeKey& k, float& innerRadius,
                                             RayShape& exact) {
    exact.kind = k.kind;
    const glm::vec3 s = glm::abs(k.scale);
    constexpr float kMin = 1e-4f;
    switch (k.kind) {
        case ColliderShape::Box: {
            const glm::vec3 half = glm::max(glm::abs(k.dimensions) * s * 0.5f, glm::vec3(kMin));
            auto box = std::make_unique<btBoxShape>(ToBt(half));
            const float smallest = std::min({half.x, half.y, half.z});
            // Bullet keeps the margin inside the box; thin boxes need a thinner one.
            box->setMargin(std::min(btScalar(0.04), btScalar(smallest * 0.5f)));
            innerRadius = smallest;
            exact.half = half;
            return box;
        }
        case ColliderShape::Sphere: {
            const float r = std::max(std::abs(k.dimensions.x) * std::max({s.x, s.y, s.z}), kMin);
            innerRadius = r;
            exact.radius = r;
            return std::make_unique<btSphereShape>(r);
        }
        case ColliderShape::Capsule: {
            const int axis = std::clamp(static_cast<int>(k.dimensions.z), 0, 2);
            const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
            const float r = std::max(std::abs(k.dimensions.x) * across, kMin);
            const float h = std::max(std::abs(k.dimensions.y) * s[axis], 2 * r);
            innerRadius = r;
            exact.radius = r;
            exact.halfLength = h / 2 - r;
            exact.axis = axis;
            if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, h - 2 * r);
            if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, h - 2 * r);
            return std::make_unique<btCapsuleShape>(r, h - 2 * r);
        }
    }
    return nullptr;
}

// Nearest entry of a ray (origin o, unit direction d, both in the shape's frame) into the shape:
// the distance, or a negative value for a miss. Rays that start inside a shape do not hit it.
float RayEnter(const RayShape& shape, const glm::vec3& o, const glm::vec3& d, glm::vec3& normal) {
    switch (shape.kind) {
        case ColliderShape::Box: {
            float enter = -std::numeric_limits<float>::infinity();
            float leave = std::numeric_limits<float>::infinity();
            int face = -1;
            float side = 0;
            for (int a = 0; a < 3; ++a) {
                const float h = shape.half[a];
                if (std::abs(d[a]) < 1e-12f) {
                    if (std::abs(o[a]) > h) return -1;
                    continue;
                }
                float t0 = (-h - o[a]) / d[a], t1 = (h - o[a]) / d[a];
                float s = -1;  // entering through the -h face
                if (t0 > t1) {
                    std::swap(t0, t1);
                    s = 1;
                }
                if (t0 > enter) {
                    enter = t0;
                    face = a;
                    side = s;
                }
                leave = std::min(leave, t1);
                if (enter > leave) return -1;
            }
            if (face < 0 || enter < 0) return -1;
            normal = glm::vec3(0.0f);
            normal[face] = side;
            return enter;
        }
        case ColliderShape::Sphere: {
            const float b = glm::dot(o, d);
            const float c = glm::dot(o, o) - shape.radius * shape.radius;
            const float disc = b * b - c;
            if (c < 0 || disc < 0) return -1;
            const float t = -b - std::sqrt(disc);
            if (t < 0) return -1;
            normal = (o + t * d) / shape.radius;
            return t;
        }
        case ColliderShape::Capsule: {
            const int a = shape.axis;
            const float r = shape.radius, hl = shape.halfLength;
            auto inside = [&](const glm::vec3& p) {
                glm::vec3 q = p;
                q[a] -= std::clamp(p[a], -hl, hl);
                return glm::dot(q, q) < r * r;
            };
            if (inside(o)) return -1;
            float best = -1;
            // The side: an infinite cylinder, kept between the caps.
            glm::vec3 o2 = o, d2 = d;
            o2[a] = 0;
            d2[a] = 0;
            const float A = glm::dot(d2, d2);
            if (A > 1e-12f) {
                const float B = glm::dot(o2, d2), C = glm::dot(o2, o2) - r * r;
                const float disc = B * B - A * C;
                if (disc >= 0) {
                    const float t = (-B - std::sqrt(disc)) / A;
                    if (t >= 0 && std::abs(o[a] + t * d[a]) <= hl) {
                        best = t;
                        normal = (o2 + t * d2) / r;
                    }
                }
            }
            // The caps: half spheres at both ends.
            for (const float end : {-hl, hl}) {
                glm::vec3 oc = o;
                oc[a] -= end;
                const float b = glm::dot(oc, d);
                const float disc = b * b - (glm::dot(oc, oc) - r * r);
                if (disc < 0) continue;
                const float t = -b - std::sqrt(disc);
                const glm::vec3 p = oc + t * d;
                if (t < 0 || (end > 0 ? p[a] < 0 : p[a] > 0)) continue;
                if (best < 0 || t < best) {
                    best = t;
                    normal = p / r;
                }
            }
            return best;
        }
    }
    return -1;
}

// Walks the broad phase along the ray, filters by layer and trigger flag and tests the exact
// shapes of the candidates, children of a body's compound included.
struct RayVisitor : btBroadphaseRayCallback {
    RayVisitor(const btVector3& from, const btVector3& to, LayerMask mask, bool triggers)
        : origin(from), layerMask(mask), hitTriggers(triggers) {
        direction = (to - from).normalized();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] =
                direction[i] == 0 ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / direction[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = best = direction.dot(to - from);
    }
    bool process(const btBroadphaseProxy* proxy) override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o->getUserIndex() == kColliderObject) {
            Test(static_cast<ColliderSlot*>(o->getUserPointer()), o->getWorldTransform());
        } else if (o->getUserIndex() == kBodyObject) {
            const auto* b = static_cast<const BodySlot*>(o->getUserPointer());
            for (ColliderSlot* s : b->solids) Test(s, o->getWorldTransform() * s->offset);
        }
        return true;
    }
    void Test(ColliderSlot* s, const btTransform& frame) {
        if (!PassesQuery(s, layerMask, hitTriggers)) return;
        const btVector3 lo = frame.invXform(origin);
        const btVector3 ld = direction * frame.getBasis();
        glm::vec3 n;
        const float t = RayEnter(s->rayShape, ToGlm(lo), ToGlm(ld), n);
        if (t < 0 || t > best) return;
        best = t;
        hit = s;
        normal = frame.getBasis() * ToBt(n);
    }
    btVector3 origin, direction, normal{0, 0, 0};
    LayerMask layerMask;
    bool hitTriggers;
    btScalar best;
    ColliderSlot* hit = nullptr;
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (count >= size) return false;
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return PassesQuery(SlotOf(o, 0), layerMask, hitTriggers);
    }
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        const bool firstIsQuery = w0->getCollisionObject() == query;
        const ColliderSlot* s = firstIsQuery ? SlotOf(w1->getCollisionObject(), index1)
                                             : SlotOf(w0->getCollisionObject(), index0);
        if (!s || count >= size || !PassesQuery(s, layerMask, hitTriggers)) return 0;
        for (int i = 0; i < count; ++i)
            if (results[i] == s->collider) return 0;
        results[count++] = s->collider;
        return 0;
    }
    const btCollisionObject* query = nullptr;
    Collider** results = nullptr;
    int size = 0;
    int count = 0;
    LayerMask layerMask;
    bool hitTriggers = true;
};

// Every trigger a fast body's shape passes on its way through one step.
struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o->getUserIndex() != kColliderObject) return false;
        auto* s = static_cast<const ColliderSlot*>(o->getUserPointer());
        return s->trigger && s->body != self;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
        hits.push_back(static_cast<ColliderSlot*>(r.m_hitCollisionObject->getUserPointer()));
        return m_closestHitFraction;
    }
    const BodySlot* self = nullptr;
    std::vector<ColliderSlot*> hits;
};

}  // namespace

struct PhysicsWorld::Impl {
    Impl() : dispatcher(&config), world(&dispatcher, &broadphase, &solver, &config) {
        // Static colliders are refreshed by hand when they move; active ones every step.
        world.setForceUpdateAllAabbs(false);
        queryObject.setCollisionShape(&querySphere);
        gCalculateCombinedFrictionCallback = &CombinedFriction;
        gCalculateCombinedRestitutionCallback = &CombinedRestitution;
    }

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    btEmptyShape emptyShape;
    btSphereShape querySphere{1.0f};
    btCollisionObject queryObject;

    std::vector<std::unique_ptr<ColliderSlot>> colliders;  // registration order
    std::vector<std::unique_ptr<BodySlot>> bodies;
    std::uint64_t nextId = 0;
    float lastStep = 0.02f;
    std::vector<Pair> pairs;  // trigger pairs in contact after the last step, sorted
    std::vector<Pair> found;
    SweepCallback sweep;

    struct Contact {
        Ref<Collider> a, b;
        bool enter;
    };
    std::vector<Contact> contacts;
    PhysicsWorld* owner = nullptr;
    bool boundsStale = false;

    void RefreshBounds() {
        if (!boundsStale) return;
        boundsStale = false;
        for (auto& b : bodies) {
            if (b->kinematic) continue;
            world.updateSingleAabb(b->body.get());
            for (ColliderSlot* s : b->triggers) world.updateSingleAabb(s->object.get());
        }
    }

    // --- colliders ---

    void AddStaticObject(ColliderSlot& s) {
        const Pose pose = WorldPose(s.collider->GetTransform());
        s.pose = pose;
        s.object = std::make_unique<btCollisionObject>();
        s.object->setCollisionShape(s.shape.get());
        s.object->setUserIndex(kColliderObject);
        s.object->setUserPointer(&s);
        s.object->setWorldTransform(FrameOf(pose, s.center));
        s.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                    (s.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
        s.object->setFriction(s.friction);
        s.object->setRestitution(s.bounciness);
        world.addCollisionObject(s.object.get(), kStaticGroup, kStaticMask);
    }

    void RemoveOwnObject(ColliderSlot& s) {
        if (!s.object) return;
        if (s.body) s.body->body->setIgnoreCollisionCheck(s.object.get(), false);
        world.removeCollisionObject(s.object.get());
        s.object.reset();
    }

    void Attach(ColliderSlot& s, BodySlot& b) {
        s.body = &b;
        const Pose bodyPose = WorldPose(b.rigidbody->GetTransform());
        const Pose pose = WorldPose(s.collider->GetTransform());
        if (&s.collider->GetGameObject() == &b.rigidbody->GetGameObject()) {
            // Same frame: exact, so a lone centred collider is the body's shape itself.
            s.offset = btTransform(btQuaternion::getIdentity(), ToBt(pose.scale * s.center));
        } else {
            const btTransform bodyFrame(ToBt(bodyPose.rotation), ToBt(bodyPose.position));
            s.offset = bodyFrame.inverse() * FrameOf(pose, s.center);
        }
        if (s.trigger) {
            s.object = std::make_unique<btCollisionObject>();
            s.object->setCollisionShape(s.shape.get());
            s.object->setUserIndex(kColliderObject);
            s.object->setUserPointer(&s);
            s.object->setWorldTransform(b.body->getWorldTransform() * s.offset);
            s.object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                                        btCollisionObject::CF_NO_CONTACT_RESPONSE);
            s.object->setIgnoreCollisionCheck(b.body.get(), true);
            b.body->setIgnoreCollisionCheck(s.object.get(), true);
            world.addCollisionObject(s.object.get(), kKinematicGroup, kAllMask);
            s.object->forceActivationState(DISABLE_DEACTIVATION);
            b.triggers.push_back(&s);
        } else {
            b.solids.push_back(&s);
            b.shapeDirty = true;
        }
    }

    // Takes a collider off its body; the body's shape is rebuilt before the collider's is freed.
    void Detach(ColliderSlot& s) {
        BodySlot* b = s.body;
        if (!b) return;
        if (s.object) {
            RemoveOwnObject(s);
            std::erase(b->triggers, &s);
        } else {
            std::erase(b->solids, &s);
            b->shapeDirty = true;
            Refresh(*b, 0);
        }
        s.body = nullptr;
    }

    // The nearest enabled body on the collider's object or its ancestors, other than `except`.
    static BodySlot* BodyFor(const Collider& c, const Rigidbody* except = nullptr) {
        for (const Transform* t = &c.GetTransform(); t; t = t->Parent())
            for (auto& comp : t->GetGameObject().Components())
                if (auto* rb = dynamic_cast<Rigidbody*>(comp.get());
                    rb && rb != except && rb->_slot)
                    return rb->_slot;
        return nullptr;
    }

    void Place(ColliderSlot& s, BodySlot* b) {
        if (b)
            Attach(s, *b);
        else
            AddStaticObject(s);
    }

    void RemovePairsOf(const ColliderSlot& s) {
        std::erase_if(pairs, [&](const Pair& p) { return p.first == &s || p.second == &s; });
    }

    // --- bodies ---

    void BuildBodyShape(BodySlot& b) {
        b.compound.reset();
        b.sweepShape = nullptr;
        b.innerRadius = 0;
        btCollisionShape* shape = &emptyShape;
        if (b.solids.size() == 1 && b.solids[0]->offset == btTransform::getIdentity()) {
            shape = b.solids[0]->shape.get();
            b.sweepShape = static_cast<btConvexShape*>(shape);
            b.innerRadius = b.solids[0]->innerRadius;
        } else if (!b.solids.empty()) {
            b.compound =
                std::make_unique<btCompoundShape>(false, static_cast<int>(b.solids.size()));
            float inner = b.solids[0]->innerRadius;
            for (ColliderSlot* s : b.solids) {
                b.compound->addChildShape(s->offset, s->shape.get());
                inner = std::min(inner, s->innerRadius);
            }
            shape = b.compound.get();
            b.innerRadius = inner;
            b.sweepSphere = std::make_unique<btSphereShape>(inner);
            b.sweepShape = b.sweepSphere.get();
        }
        b.body->setCollisionShape(shape);
        if (!b.solids.empty()) {
            b.friction = b.solids[0]->friction;
            b.bounciness = b.solids[0]->bounciness;
            b.body->setFriction(b.friction);
            b.body->setRestitution(b.bounciness);
        }
        b.shapeDirty = false;
        b.detectionSet = false;
    }

    // Hands the body's configured fields to Bullet; `dt` is the coming step (0: the last one).
    void Refresh(BodySlot& b, float dt) {
        Rigidbody& rb = *b.rigidbody;
        if (dt <= 0) dt = lastStep;
        const bool kinematic = rb.isKinematic;
        const bool readd = b.shapeDirty || kinematic != b.kinematic || !b.inWorld;
        if (readd) {
            if (b.inWorld) world.removeRigidBody(b.body.get());
            b.inWorld = false;
            if (b.shapeDirty) BuildBodyShape(b);
            int flags = b.body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
            if (kinematic) {
                flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
                // From here on its velocity comes from how game code moves it.
                b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
            }
            b.body->setCollisionFlags(flags);
            b.kinematic = kinematic;
            b.mass = -1;
        }
        const float mass = std::max(rb.mass, 1e-6f);
        const bool gravityOn = rb.useGravity && !kinematic;
        if (mass != b.mass || gravityOn != b.useGravity || b.gravity != owner->_gravity) {
            if (kinematic) {
                b.body->setMassProps(0, btVector3(0, 0, 0));
            } else {
                btVector3 inertia(0, 0, 0);
                b.body->getCollisionShape()->calculateLocalInertia(mass, inertia);
                b.body->setMassProps(mass, inertia);
            }
            b.body->updateInertiaTensor();
            int flags = b.body->getFlags();
            flags =
                gravityOn ? flags & ~BT_DISABLE_WORLD_GRAVITY : flags | BT_DISABLE_WORLD_GRAVITY;
            b.body->setFlags(flags);
            b.body->setGravity(gravityOn ? ToBt(owner->_gravity) : btVector3(0, 0, 0));
            b.mass = mass;
            b.useGravity = gravityOn;
            b.gravity = owner->_gravity;
        }
        if (rb.drag != b.drag || rb.angularDrag != b.angularDrag || dt != b.dampingStep) {
            // Bullet scales velocity by (1 - damping)^dt; ours is (1 - drag * dt) per step.
            auto damping = [dt](float drag) {
                const double keep = std::clamp(1.0 - static_cast<double>(drag) * dt, 0.0, 1.0);
                return static_cast<btScalar>(1.0 - std::pow(keep, 1.0 / dt));
            };
            b.body->setDamping(damping(rb.drag), damping(rb.angularDrag));
            b.drag = rb.drag;
            b.angularDrag = rb.angularDrag;
            b.dampingStep = dt;
        }
        if (!b.detectionSet || rb.collisionDetectionMode != b.detection) {
            const bool ccd = rb.collisionDetectionMode == CollisionDetectionMode::Continuous;
            b.body->setCcdMotionThreshold(ccd ? b.innerRadius * 0.5f : 0);
            b.body->setCcdSweptSphereRadius(ccd ? b.innerRadius * 0.9f : 0);
            b.detection = rb.collisionDetectionMode;
            b.detectionSet = true;
        }
        if (readd) {
            world.addRigidBody(b.body.get(), kinematic ? kKinematicGroup : kDynamicGroup, kAllMask);
            b.body->forceActivationState(DISABLE_DEACTIVATION);
            b.inWorld = true;
        }
    }

    void MoveFollowers(BodySlot& b) {
        for (ColliderSlot* s : b.triggers) {
            s->object->setWorldTransform(b.body->getWorldTransform() * s->offset);
            world.updateSingleAabb(s->object.get());
        }
    }

    // A transform moved by game code moves the body (a teleport keeps the velocity; a kinematic
    // body's move becomes its velocity for the next step).
    void TakePose(BodySlot& b) {
        const Pose now = WorldPose(b.rigidbody->GetGameObject());
        if (now == b.pose) return;
        const btTransform t(ToBt(now.rotation), ToBt(now.position));
        b.body->setWorldTransform(t);
        if (!b.kinematic) b.body->setInterpolationWorldTransform(t);
        b.pose = now;
        world.updateSingleAabb(b.body.get());
        MoveFollowers(b);
    }

    // Takes changed collider fields and moved static colliders into the world.
    void SyncColliders() {
        for (std::size_t i = 0; i < colliders.size(); ++i) {
            ColliderSlot& s = *colliders[i];
            Collider& c = *s.collider;
            const GameObject& go = c.GetGameObject();
            // Most colliders stand still: comparing local values is cheaper than composing.
            const bool still = s.chain.Same(go);
            const Pose pose = still ? s.pose : WorldPose(go);
            if (!still) s.chain.Take(go);
            const ShapeKey key = KeyOf(pose.scale, s.key.kind, c.Dimensions());
            const bool reshape = !(key == s.key);
            const bool moved = !(pose == s.pose) || c.center != s.center;
            const bool retrigger = c.isTrigger != s.trigger;
            const bool material = c.friction != s.friction || c.bounciness != s.bounciness;
            if (!reshape && !moved && !retrigger && !material) continue;
            if (s.body) {
                // A collider of a body: material alone goes to the body; anything else re-seats it.
                if (reshape || retrigger || c.center != s.center) {
                    BodySlot* b = s.body;
                    Detach(s);
                    auto old = std::move(s.shape);
                    if (reshape) {
                        s.key = key;
                        s.shape = BuildShape(key, s.innerRadius, s.rayShape);
                    } else {
                        s.shape = std::move(old);
                    }
                    s.center = c.center;
                    s.trigger = c.isTrigger;
                    s.friction = c.friction;
                    s.bounciness = c.bounciness;
                    Attach(s, *b);
                    if (b->shapeDirty) Refresh(*b, 0);
                } else if (material) {
                    s.friction = c.friction;
                    s.bounciness = c.bounciness;
                    if (s.object) {
                        s.object->setFriction(s.friction);
                        s.object->setRestitution(s.bounciness);
                    } else if (!s.body->solids.empty() && s.body->solids[0] == &s) {
                        s.body->body->setFriction(s.friction);
                        s.body->body->setRestitution(s.bounciness);
                    }
                }
                s.pose = pose;
                continue;
            }
            std::unique_ptr<btCollisionShape> old;
            if (reshape) {
                old = std::move(s.shape);
                s.key = key;
                s.shape = BuildShape(key, s.innerRadius, s.rayShape);
                s.object->setCollisionShape(s.shape.get());
            }
            if (retrigger) {
                s.trigger = c.isTrigger;
                int flags =
                    s.object->getCollisionFlags() & ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
                if (s.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
                s.object->setCollisionFlags(flags);
            }
            if (material) {
                s.friction = c.friction;
                s.bounciness = c.bounciness;
                s.object->setFriction(s.friction);
                s.object->setRestitution(s.bounciness);
            }
            s.pose = pose;
            s.center = c.center;
            s.object->setWorldTransform(FrameOf(pose, s.center));
            world.updateSingleAabb(s.object.get());
            if (reshape)
                world.getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(
                    s.object->getBroadphaseHandle(), &dispatcher);
        }
    }

    void Sync(float dt) {
        SyncColliders();
        for (auto& b : bodies) {
            Refresh(*b, dt);
            TakePose(*b);
        }
    }

    // --- trigger contacts ---

    static bool HasBody(const ColliderSlot* s) { return s->body != nullptr; }

    void AddFound(ColliderSlot* x, ColliderSlot* y) {
        if (!x || !y || x == y) return;
        if (!x->trigger && !y->trigger) return;
        if (!HasBody(x) && !HasBody(y)) return;
        if (x->body && x->body == y->body) return;
        found.push_back(MakePair(x, y));
    }

    void FindTriggerPairs() {
        found.clear();
        const int manifolds = dispatcher.getNumManifolds();
        for (int i = 0; i < manifolds; ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            const btCollisionObject* o0 = m->getBody0();
            const btCollisionObject* o1 = m->getBody1();
            if (((o0->getCollisionFlags() | o1->getCollisionFlags()) &
                 btCollisionObject::CF_NO_CONTACT_RESPONSE) == 0)
                continue;
            for (int p = 0; p < m->getNumContacts(); ++p) {
                const btManifoldPoint& pt = m->getContactPoint(p);
                if (pt.getDistance() > 0) continue;
                AddFound(SlotOf(o0, pt.m_index0), SlotOf(o1, pt.m_index1));
            }
        }
        // A body that moved more than its own smallest half extent this step may have passed a
        // thin trigger between the two positions: sweep its shape along the way.
        for (auto& bp : bodies) {
            BodySlot& b = *bp;
            if (b.kinematic || !b.sweepShape || b.solids.empty()) continue;
            const btTransform& now = b.body->getWorldTransform();
            if ((now.getOrigin() - b.before).length2() <= b.innerRadius * b.innerRadius) continue;
            const btTransform from(now.getRotation(), b.before);
            sweep.self = &b;
            sweep.hits.clear();
            sweep.m_closestHitFraction = 1;
            world.convexSweepTest(b.sweepShape, from, now, sweep);
            for (ColliderSlot* hit : sweep.hits) AddFound(hit, b.solids[0]);
        }
        std::sort(found.begin(), found.end());
        found.erase(std::unique(found.begin(), found.end()), found.end());

        contacts.clear();
        auto i = pairs.begin();
        auto j = found.begin();
        while (i != pairs.end() || j != found.end()) {
            if (j == found.end() || (i != pairs.end() && *i < *j)) {
                contacts.push_back(
                    {Ref<Collider>(i->first->collider), Ref<Collider>(i->second->collider), false});
                ++i;
            } else if (i == pairs.end() || *j < *i) {
                contacts.push_back(
                    {Ref<Collider>(j->first->collider), Ref<Collider>(j->second->collider), true});
                ++j;
            } else {
                ++i;
                ++j;
            }
        }
        pairs.swap(found);
    }
};

// ---------------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : _impl(std::make_unique<Impl>()) {
    _impl->owner = this;
    _impl->world.setGravity(ToBt(_gravity));
}

PhysicsWorld::~PhysicsWorld() {
    Impl& w = *_impl;
    for (auto& s : w.colliders) {
        if (s->object) w.world.removeCollisionObject(s->object.get());
        s->collider->_slot = nullptr;
    }
    for (auto& b : w.bodies) {
        if (b->inWorld) w.world.removeRigidBody(b->body.get());
        b->rigidbody->_slot = nullptr;
    }
    w.colliders.clear();
    w.bodies.clear();
}

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
    _gravity = gravity;
    _impl->world.setGravity(ToBt(gravity));
    for (auto& b : _impl->bodies) _impl->Refresh(*b, 0);
}

std::size_t PhysicsWorld::ColliderCount() const {
    return _impl->colliders.size();
}
std::size_t PhysicsWorld::BodyCount() const {
    return _impl->bodies.size();
}

void PhysicsWorld::SyncTransforms() {
    _impl->Sync(0);
}

void PhysicsWorld::OnFixedStep(float dt) {
    if (!(dt > 0)) return;
    Impl& w = *_impl;
    w.Sync(dt);
    w.lastStep = dt;
    for (auto& b : w.bodies) b->before = b->body->getWorldTransform().getOrigin();
    w.world.stepSimulation(dt, 0);

    for (auto& bp : w.bodies) {
        BodySlot& b = *bp;
        if (b.kinematic) continue;
        const btTransform& t = b.body->getWorldTransform();
        Transform& tr = b.rigidbody->GetTransform();
        tr.SetPositionAndRotation(ToGlm(t.getOrigin()), ToGlm(t.getRotation()));
        b.pose = WorldPose(tr);
        for (ColliderSlot* s : b.triggers)
            s->object->setWorldTransform(b.body->getWorldTransform() * s->offset);
    }
    // The broad phase saw the bodies where the step began; the next query wants them where it
    // ended (the next step refreshes them anyway).
    w.boundsStale = true;

    w.FindTriggerPairs();
    if (w.contacts.empty()) return;
    auto contacts = std::move(w.contacts);
    w.contacts.clear();
    Engine& engine = Engine::Current();
    // Each side hears of the other; on a collider of a body, the body's object hears too.
    auto deliver = [&engine](Collider& self, Collider& other, bool enter) {
        std::vector<GameObject*> receivers{&self.GetGameObject()};
        if (Rigidbody* rb = self.AttachedRigidbody(); rb && &rb->GetGameObject() != receivers[0])
            receivers.push_back(&rb->GetGameObject());
        for (GameObject* go : receivers) {
            std::vector<Ref<Component>> targets;
            for (auto& c : go->Components()) targets.emplace_back(*c);
            Ref<Collider> otherRef(other);
            for (auto& ref : targets) {
                Component* c = ref.Get();
                if (!c || !c->IsActiveAndEnabled() || !otherRef) continue;
                engine.Guarded(*c, enter ? "trigger enter" : "trigger exit", [&] {
                    if (enter)
                        Collider::SendTriggerEnter(*c, other);
                    else
                        Collider::SendTriggerExit(*c, other);
                });
            }
        }
    };
    for (auto& contact : contacts) {
        if (Collider* a = contact.a.Get(); a && contact.b) deliver(*a, *contact.b, contact.enter);
        if (Collider* b = contact.b.Get(); b && contact.a) deliver(*b, *contact.a, contact.enter);
    }
}

// --- registration ---

void PhysicsWorld::AddCollider(Collider& c) {
    if (c._slot) return;
    Impl& w = *_impl;
    auto slot = std::make_unique<ColliderSlot>();
    ColliderSlot& s = *slot;
    s.collider = &c;
    s.id = ++w.nextId;
    c._slot = &s;
    const Pose pose = WorldPose(c.GetTransform());
    s.key = KeyOf(pose.scale, c.Shape(), c.Dimensions());
    s.shape = BuildShape(s.key, s.innerRadius, s.rayShape);
    s.center = c.center;
    s.trigger = c.isTrigger;
    s.friction = c.friction;
    s.bounciness = c.bounciness;
    s.pose = pose;
    s.chain.Take(c.GetGameObject());
    w.colliders.push_back(std::move(slot));
    BodySlot* body = Impl::BodyFor(c);
    w.Place(s, body);
    if (body && body->shapeDirty) w.Refresh(*body, 0);
}

void PhysicsWorld::RemoveCollider(Collider& c) {
    ColliderSlot* s = c._slot;
    if (!s) return;
    Impl& w = *_impl;
    w.RemovePairsOf(*s);
    if (s->body)
        w.Detach(*s);
    else
        w.RemoveOwnObject(*s);
    c._slot = nullptr;
    std::erase_if(w.colliders, [s](auto& p) { return p.get() == s; });
}

void PhysicsWorld::AddBody(Rigidbody& rb) {
    if (rb._slot) return;
    Impl& w = *_impl;
    auto slot = std::make_unique<BodySlot>();
    BodySlot& b = *slot;
    b.rigidbody = &rb;
    b.id = ++w.nextId;
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &w.emptyShape);
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserIndex(kBodyObject);
    b.body->setUserPointer(&b);
    b.pose = WorldPose(rb.GetTransform());
    const btTransform t(ToBt(b.pose.rotation), ToBt(b.pose.position));
    b.body->setWorldTransform(t);
    b.body->setInterpolationWorldTransform(t);
    rb._slot = &b;
    w.bodies.push_back(std::move(slot));
    // Colliders already in the world that this body is now the nearest of move onto it.
    for (auto& sp : w.colliders) {
        ColliderSlot& s = *sp;
        if (Impl::BodyFor(*s.collider) != &b || s.body == &b) continue;
        w.RemovePairsOf(s);
        if (s.body)
            w.Detach(s);
        else
            w.RemoveOwnObject(s);
        w.Attach(s, b);
    }
    w.Refresh(b, 0);
    b.body->setLinearVelocity(ToBt(rb._pendingVelocity));
    b.body->setAngularVelocity(ToBt(rb._pendingAngularVelocity));
    rb._pendingVelocity = glm::vec3(0.0f);
    rb._pendingAngularVelocity = glm::vec3(0.0f);
}

void PhysicsWorld::RemoveBody(Rigidbody& rb) {
    BodySlot* b = rb._slot;
    if (!b) return;
    Impl& w = *_impl;
    if (b->inWorld) w.world.removeRigidBody(b->body.get());
    b->inWorld = false;
    // Its colliders stay in the world: on an outer body if there is one, else standing still.
    std::vector<ColliderSlot*> carried = b->solids;
    carried.insert(carried.end(), b->triggers.begin(), b->triggers.end());
    for (ColliderSlot* s : carried) {
        w.RemovePairsOf(*s);
        w.RemoveOwnObject(*s);
        s->body = nullptr;
    }
    b->solids.clear();
    b->triggers.clear();
    b->body->setCollisionShape(&w.emptyShape);
    b->compound.reset();
    rb._slot = nullptr;
    for (ColliderSlot* s : carried) {
        BodySlot* outer = Impl::BodyFor(*s->collider, &rb);
        w.Place(*s, outer);
        if (outer && outer->shapeDirty) w.Refresh(*outer, 0);
    }
    rb._pendingVelocity = glm::vec3(0.0f);
    rb._pendingAngularVelocity = glm::vec3(0.0f);
    std::erase_if(w.bodies, [b](auto& p) { return p.get() == b; });
}

// --- bodies ---

Rigidbody* PhysicsWorld::BodyOf(const Collider& c) {
    return c._slot && c._slot->body ? c._slot->body->rigidbody : nullptr;
}

glm::vec3 PhysicsWorld::BodyVelocity(const Rigidbody& rb) const {
    return rb._slot ? ToGlm(rb._slot->body->getLinearVelocity()) : rb._pendingVelocity;
}

void PhysicsWorld::SetBodyVelocity(Rigidbody& rb, const glm::vec3& v) {
    if (!rb._slot) {
        rb._pendingVelocity = v;
        return;
    }
    _impl->Refresh(*rb._slot, 0);
    rb._slot->body->setLinearVelocity(ToBt(v));
}

glm::vec3 PhysicsWorld::BodyAngularVelocity(const Rigidbody& rb) const {
    return rb._slot ? ToGlm(rb._slot->body->getAngularVelocity()) : rb._pendingAngularVelocity;
}

void PhysicsWorld::SetBodyAngularVelocity(Rigidbody& rb, const glm::vec3& v) {
    if (!rb._slot) {
        rb._pendingAngularVelocity = v;
        return;
    }
    _impl->Refresh(*rb._slot, 0);
    rb._slot->body->setAngularVelocity(ToBt(v));
}

void PhysicsWorld::AddBodyForce(Rigidbody& rb, const glm::vec3& force, ForceMode mode) {
    if (!rb._slot) return;
    BodySlot& b = *rb._slot;
    _impl->Refresh(b, 0);
    if (b.kinematic) return;
    btRigidBody& body = *b.body;
    const btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force:
            body.applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            body.applyCentralForce(f * b.mass);
            break;
        case ForceMode::Impulse:
            body.applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            body.setLinearVelocity(body.getLinearVelocity() + f);
            break;
    }
}

void PhysicsWorld::AddBodyTorque(Rigidbody& rb, const glm::vec3& torque, ForceMode mode) {
    if (!rb._slot) return;
    BodySlot& b = *rb._slot;
    _impl->Refresh(b, 0);
    if (b.kinematic) return;
    btRigidBody& body = *b.body;
    const btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force:
            body.applyTorque(t);
            break;
        case ForceMode::Acceleration: {
            // Torque that gives this angular acceleration: the world inertia times it.
            const btMatrix3x3& inv = body.getInvInertiaTensorWorld();
            if (inv.determinant() != 0) body.applyTorque(inv.inverse() * t);
            break;
        }
        case ForceMode::Impulse:
            body.applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            body.setAngularVelocity(body.getAngularVelocity() + t);
            break;
    }
}

glm::vec3 PhysicsWorld::BodyPosition(const Rigidbody& rb) const {
    if (!rb._slot) return rb.GetTransform().Position();
    return ToGlm(rb._slot->body->getWorldTransform().getOrigin());
}

// --- queries ---

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, LayerMask layerMask,
                           QueryTriggers triggers) {
    hit = RaycastHit{};
    const float length = glm::length(ray.direction);
    if (!(length > 1e-12f) || !(maxDistance > 0)) return false;
    const glm::vec3 dir = ray.direction / length;
    const bool hitTriggers = triggers == QueryTriggers::UseGlobal
                                 ? _queriesHitTriggers
                                 : triggers == QueryTriggers::Collide;

    _impl->RefreshBounds();
    // An unlimited ray ends where the world's bounds end.
    btVector3 lo, hi;
    _impl->broadphase.getBroadphaseAabb(lo, hi);
    float tNear = 0, tFar = maxDistance;
    for (int a = 0; a < 3; ++a) {
        const float o = ray.origin[a], d = dir[a];
        const float mn = lo[a], mx = hi[a];
        if (std::abs(d) < 1e-12f) {
            if (o < mn || o > mx) return false;
            continue;
        }
        float t0 = (mn - o) / d, t1 = (mx - o) / d;
        if (t0 > t1) std::swap(t0, t1);
        tNear = std::max(tNear, t0);
        tFar = std::min(tFar, t1);
        if (tNear > tFar) return false;
    }
    const float reach = std::min(maxDistance, tFar + 0.01f);
    const btVector3 from = ToBt(ray.origin);
    const btVector3 to = ToBt(ray.origin + dir * reach);
    RayVisitor visitor(from, to, layerMask, hitTriggers);
    _impl->broadphase.rayTest(from, to, visitor);
    if (!visitor.hit) return false;
    hit.collider = Ref<Collider>(visitor.hit->collider);
    hit.distance = visitor.best;
    hit.point = ray.origin + dir * hit.distance;
    hit.normal = glm::normalize(ToGlm(visitor.normal));
    return true;
}

int PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius, Collider** results, int size,
                                LayerMask layerMask, QueryTriggers triggers) {
    if (!results || size <= 0 || !(radius >= 0)) return 0;
    Impl& w = *_impl;
    w.RefreshBounds();
    w.querySphere.setUnscaledRadius(std::max(radius, 1e-4f));
    w.queryObject.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    OverlapCallback cb;
    cb.query = &w.queryObject;
    cb.results = results;
    cb.size = size;
    cb.layerMask = layerMask;
    cb.hitTriggers = triggers == QueryTriggers::UseGlobal ? _queriesHitTriggers
                                                          : triggers == QueryTriggers::Collide;
    w.world.contactTest(&w.queryObject, cb);
    return cb.count;
}

}  // namespace engine
