/*
 * Mirrors collider and body components into Bullet objects and keeps the two in step. A collider
 * without a body becomes a static object; a solid collider of a body goes into that body's shape,
 * and a trigger of a body becomes a separate object that follows it. Sync compares component
 * fields with the copies in the slots and passes on what changed: SyncColliders first, then
 * Refresh and TakePose for each body. Attaching or detaching a solid marks the body's shape dirty,
 * and Refresh rebuilds it. Bullet holds raw pointers to shapes, so the order of rebuilding and
 * freeing matters.
 */
#include "platform/physics/physics_world_impl.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace engine {

using detail::BuildShape;
using detail::FrameOf;
using detail::kBodyObject;
using detail::kColliderObject;
using detail::KeyOf;
using detail::Pose;
using detail::ShapeKey;
using detail::ToBt;
using detail::WorldPose;

namespace {

constexpr int kStaticGroup = btBroadphaseProxy::StaticFilter;
// Static objects do not pair with each other, which spares the broadphase pairs that could never
// move or report a trigger.
constexpr int kStaticMask = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter;
constexpr int kDynamicGroup = btBroadphaseProxy::DefaultFilter;
constexpr int kKinematicGroup = btBroadphaseProxy::KinematicFilter;
constexpr int kAllMask = btBroadphaseProxy::AllFilter;

// Friction is the average of the two colliders', bounce the larger of the two: a bouncy ball
// bounces on any ground.
btScalar CombinedFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getFriction() + b->getFriction()) * btScalar(0.5);
}
btScalar CombinedRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return std::max(a->getRestitution(), b->getRestitution());
}

}  // namespace

// The world keeps pointers to the other Bullet members, so they must stay declared before it in
// the struct: they are then built first and destroyed last.
PhysicsWorld::Impl::Impl()
    : dispatcher(&config), world(&dispatcher, &broadphase, &solver, &config) {
    // Static colliders are refreshed by hand when they move; active ones every step.
    world.setForceUpdateAllAabbs(false);
    // These are process-wide Bullet globals, not settings of this world.
    gCalculateCombinedFrictionCallback = &CombinedFriction;
    gCalculateCombinedRestitutionCallback = &CombinedRestitution;
}

// Kinematic bodies are skipped because the step does not move them; TakePose updates their bounds
// when game code does.
void PhysicsWorld::Impl::RefreshBounds() {
    if (!boundsStale) return;
    boundsStale = false;
    for (auto& b : bodies) {
        if (b->kinematic) continue;
        world.updateSingleAabb(b->body.get());
        for (ColliderSlot* s : b->triggers) world.updateSingleAabb(s->object.get());
    }
}

void PhysicsWorld::Impl::AddStaticObject(ColliderSlot& s) {
    const Pose pose = WorldPose(s.collider->GetTransform());
    s.pose = pose;
    s.object = std::make_unique<btCollisionObject>();
    s.object->setCollisionShape(s.shape.get());
    // The index tells what the user pointer points to; the sweep callback checks it before casting
    // back to a ColliderSlot, so the two must be set together.
    s.object->setUserIndex(kColliderObject);
    s.object->setUserPointer(&s);
    s.object->setWorldTransform(FrameOf(pose, s.center));
    s.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                (s.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
    s.object->setFriction(s.friction);
    s.object->setRestitution(s.bounciness);
    world.addCollisionObject(s.object.get(), kStaticGroup, kStaticMask);
}

void PhysicsWorld::Impl::RemoveOwnObject(ColliderSlot& s) {
    if (!s.object) return;
    // The body's ignore list holds a raw pointer to this object, so it must be cleared before the
    // object is destroyed. This needs s.body still set.
    if (s.body) s.body->body->setIgnoreCollisionCheck(s.object.get(), false);
    world.removeCollisionObject(s.object.get());
    s.object.reset();
}

// Stores the collider's frame relative to the body, then seats it as a trigger or a solid. A solid
// takes effect only at the next Refresh, which sees shapeDirty.
void PhysicsWorld::Impl::Attach(ColliderSlot& s, BodySlot& b) {
    s.body = &b;
    const Pose bodyPose = WorldPose(b.rigidbody->GetTransform());
    const Pose pose = WorldPose(s.collider->GetTransform());
    if (&s.collider->GetGameObject() == &b.rigidbody->GetGameObject()) {
        // Same frame: exact, so a lone centred collider is the body's shape itself.
        s.offset = btTransform(btQuaternion::getIdentity(), ToBt(pose.scale * s.center));
    } else {
        const btTransform bodyFrame(ToBt(bodyPose.rotation), ToBt(bodyPose.position));
        // With no rotation, a body at x = 3 and a collider frame at x = 5 give an offset of 2;
        // multiplying the body's transform by it gives the collider's place again.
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
        // A trigger usually overlaps its own body, so both sides are told to ignore the pair.
        // RemoveOwnObject undoes the body's side.
        s.object->setIgnoreCollisionCheck(b.body.get(), true);
        b.body->setIgnoreCollisionCheck(s.object.get(), true);
        // The kinematic group lets this trigger meet static colliders, which the static mask would
        // refuse in the static group.
        world.addCollisionObject(s.object.get(), kKinematicGroup, kAllMask);
        s.object->forceActivationState(DISABLE_DEACTIVATION);
        b.triggers.push_back(&s);
    } else {
        b.solids.push_back(&s);
        b.shapeDirty = true;
    }
}

void PhysicsWorld::Impl::Detach(ColliderSlot& s) {
    BodySlot* b = s.body;
    if (!b) return;
    // Among a body's colliders only triggers have an object of their own, so this tells the two
    // kinds apart even after c.isTrigger has changed.
    if (s.object) {
        RemoveOwnObject(s);
        std::erase(b->triggers, &s);
    } else {
        std::erase(b->solids, &s);
        b->shapeDirty = true;
        // Rebuilt at once, not at the next Sync: the body's shape is, or contains, a raw pointer
        // to this collider's shape, which the caller may free next.
        Refresh(*b, 0);
    }
    s.body = nullptr;
}

PhysicsWorld::Impl::BodySlot* PhysicsWorld::Impl::BodyFor(const Collider& c,
                                                          const Rigidbody* except) {
    // A Rigidbody without a slot is passed over, and the search goes on to the ancestors.
    for (const Transform* t = &c.GetTransform(); t; t = t->Parent())
        for (auto& comp : t->GetGameObject().Components())
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb != except && rb->_slot)
                return rb->_slot;
    return nullptr;
}

// The slot must have no body and no object yet; neither branch takes it out of an earlier place.
void PhysicsWorld::Impl::Place(ColliderSlot& s, BodySlot* b) {
    if (b)
        Attach(s, *b);
    else
        AddStaticObject(s);
}

// Pairs hold raw slot pointers that FindTriggerPairs follows, so they must go before the slot
// does. A pair dropped here yields no exit contact later. The rest keep their sorted order.
void PhysicsWorld::Impl::RemovePairsOf(const ColliderSlot& s) {
    std::erase_if(pairs, [&](const Pair& p) { return p.first == &s || p.second == &s; });
}

// Call only while the body is out of the world, as Refresh does: the old compound is freed before
// the new shape is set.
void PhysicsWorld::Impl::BuildBodyShape(BodySlot& b) {
    b.compound.reset();
    b.sweepShape = nullptr;
    b.innerRadius = 0;
    btCollisionShape* shape = &emptyShape;
    // A lone collider at the body's origin needs no compound, and its own convex shape can serve
    // for sweeps.
    if (b.solids.size() == 1 && b.solids[0]->offset == btTransform::getIdentity()) {
        shape = b.solids[0]->shape.get();
        b.sweepShape = static_cast<btConvexShape*>(shape);
        b.innerRadius = b.solids[0]->innerRadius;
    } else if (!b.solids.empty()) {
        b.compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.solids.size()));
        float inner = b.solids[0]->innerRadius;
        for (ColliderSlot* s : b.solids) {
            b.compound->addChildShape(s->offset, s->shape.get());
            inner = std::min(inner, s->innerRadius);
        }
        shape = b.compound.get();
        b.innerRadius = inner;
        // Bullet sweeps convex shapes only, and a compound is not one, so a sphere of the smallest
        // inner radius stands in. Inner radii of 0.5 and 0.2 give a sphere of 0.2.
        b.sweepSphere = std::make_unique<btSphereShape>(inner);
        b.sweepShape = b.sweepSphere.get();
    }
    b.body->setCollisionShape(shape);
    // A body has one friction and one bounciness, taken from its first solid; SyncColliders
    // follows the same rule. Without solids the last values stay.
    if (!b.solids.empty()) {
        b.friction = b.solids[0]->friction;
        b.bounciness = b.solids[0]->bounciness;
        b.body->setFriction(b.friction);
        b.body->setRestitution(b.bounciness);
    }
    b.shapeDirty = false;
    // The continuous detection values derive from innerRadius, so Refresh must set them again.
    b.detectionSet = false;
}

void PhysicsWorld::Impl::Refresh(BodySlot& b, float dt) {
    Rigidbody& rb = *b.rigidbody;
    if (dt <= 0) dt = lastStep;
    const bool kinematic = rb.isKinematic;
    // Bullet fixes the collision group when a body is added, so a switch to or from kinematic
    // needs a removal and a new add, as a new shape does.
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
        // No clamped mass equals -1, so the block below runs and computes the inertia from the new
        // shape.
        b.mass = -1;
    }
    // Bullet takes a mass of 0 as immovable, so zero and negative masses become a tiny positive
    // one.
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
        // Without this flag, adding the body to the world would give it the world's gravity again,
        // even with useGravity off.
        flags = gravityOn ? flags & ~BT_DISABLE_WORLD_GRAVITY : flags | BT_DISABLE_WORLD_GRAVITY;
        b.body->setFlags(flags);
        b.body->setGravity(gravityOn ? ToBt(owner->_gravity) : btVector3(0, 0, 0));
        b.mass = mass;
        b.useGravity = gravityOn;
        b.gravity = owner->_gravity;
    }
    if (rb.drag != b.drag || rb.angularDrag != b.angularDrag || dt != b.dampingStep) {
        // Bullet scales velocity by (1 - damping)^dt; ours is (1 - drag * dt) per step.
        auto damping = [dt](float drag) {
            // With drag 2 and a step of 0.02, keep is 0.96 and damping 1 - 0.96^50, about 0.87;
            // Bullet's (1 - 0.87)^0.02 gives 0.96 back. Drag 60 would give -0.2, clamped to 0,
            // which stops the body. The result depends on dt, hence dampingStep.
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
        // Bullet sweeps a body only when it moves further than the threshold in a step, and 0
        // turns this off. An inner radius of 0.5 gives a threshold of 0.25 and a sphere of 0.45,
        // which fits inside the shape.
        b.body->setCcdMotionThreshold(ccd ? b.innerRadius * 0.5f : 0);
        b.body->setCcdSweptSphereRadius(ccd ? b.innerRadius * 0.9f : 0);
        b.detection = rb.collisionDetectionMode;
        b.detectionSet = true;
    }
    if (readd) {
        world.addRigidBody(b.body.get(), kinematic ? kKinematicGroup : kDynamicGroup, kAllMask);
        // Must follow the add, because Bullet puts a body without mass to sleep there, and a
        // sleeping kinematic body gets no velocity from its moves.
        b.body->forceActivationState(DISABLE_DEACTIVATION);
        b.inWorld = true;
    }
}

// Triggers are not part of the body's shape, so Bullet does not carry them along; their transforms
// and bounds are set here.
void PhysicsWorld::Impl::MoveFollowers(BodySlot& b) {
    for (ColliderSlot* s : b.triggers) {
        s->object->setWorldTransform(b.body->getWorldTransform() * s->offset);
        world.updateSingleAabb(s->object.get());
    }
}

void PhysicsWorld::Impl::TakePose(BodySlot& b) {
    const Pose now = WorldPose(b.rigidbody->GetGameObject());
    if (now == b.pose) return;
    const btTransform t(ToBt(now.rotation), ToBt(now.position));
    b.body->setWorldTransform(t);
    // Bullet derives a kinematic body's velocity from the gap between its interpolation and world
    // transforms, so that gap is left open: a move of 0.1 in a step of 0.02 gives 5 units per
    // second.
    if (!b.kinematic) b.body->setInterpolationWorldTransform(t);
    b.pose = now;
    world.updateSingleAabb(b.body.get());
    MoveFollowers(b);
}

void PhysicsWorld::Impl::SyncColliders() {
    for (std::size_t i = 0; i < colliders.size(); ++i) {
        ColliderSlot& s = *colliders[i];
        Collider& c = *s.collider;
        const GameObject& go = c.GetGameObject();
        // Most colliders stand still: comparing local values is cheaper than composing.
        const bool still = s.chain.Same(go);
        const Pose pose = still ? s.pose : WorldPose(go);
        if (!still) s.chain.Take(go);
        // The key includes the world scale, so scaling any ancestor can rebuild the shape.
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
                // Detach clears s.body, so b is saved first. Afterwards the body no longer refers
                // to the old shape, which may then be freed.
                Detach(s);
                auto old = std::move(s.shape);
                if (reshape) {
                    s.key = key;
                    s.shape = BuildShape(key, s.innerRadius, s.rayShape);
                } else {
                    s.shape = std::move(old);
                }
                // Attach reads the centre and trigger flag, and the shape rebuild reads the
                // material, so all four are copied before them.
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
            // A plain move, as when the body carries its collider along, only records the pose;
            // the offset stays.
            s.pose = pose;
            continue;
        }
        // Declared outside the branch so that the replaced shape lives until the end of the
        // iteration, after Bullet has let go of it.
        std::unique_ptr<btCollisionShape> old;
        if (reshape) {
            old = std::move(s.shape);
            s.key = key;
            s.shape = BuildShape(key, s.innerRadius, s.rayShape);
            s.object->setCollisionShape(s.shape.get());
        }
        if (retrigger) {
            s.trigger = c.isTrigger;
            int flags = s.object->getCollisionFlags() & ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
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
        // Cached pairs hold collision algorithms and contacts made for the old shape; dropping
        // them makes Bullet create new ones.
        if (reshape)
            world.getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(
                s.object->getBroadphaseHandle(), &dispatcher);
    }
}

// Refresh comes before TakePose because it puts the body in the world, which updating its bounds
// requires, and settles b.kinematic, which TakePose reads.
void PhysicsWorld::Impl::Sync(float dt) {
    SyncColliders();
    for (auto& b : bodies) {
        Refresh(*b, dt);
        TakePose(*b);
    }
}

}  // namespace engine
