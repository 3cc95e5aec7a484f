/*
 * Ties Collider and Rigidbody components to Bullet objects and moves poses between them at each
 * fixed step. Every registered component has a slot owned by the world, and its _slot points back
 * at it; a null _slot means it is not in the world. Adding or removing a body re-homes the
 * colliders it carries, either onto a body or as objects of their own. Velocities set on an
 * unregistered body wait in its pending fields until AddBody hands them over. Calls that act on a
 * body run Refresh first, so they work with its current settings.
 */
#include "platform/physics/physics_world.h"

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world_impl.h"
#include "platform/physics/rigidbody.h"

namespace engine {

using detail::BodySlot;
using detail::BuildShape;
using detail::ColliderSlot;
using detail::kBodyObject;
using detail::KeyOf;
using detail::Pose;
using detail::ToBt;
using detail::ToGlm;
using detail::WorldPose;

PhysicsWorld::PhysicsWorld() : _impl(std::make_unique<Impl>()) {
    _impl->owner = this;
    // Bullet starts with its own default gravity, so the member's initial value has to be handed
    // over.
    _impl->world.setGravity(ToBt(_gravity));
}

// Bullet holds raw pointers to the objects, so they leave its world before the slots that own them
// are freed. Clearing each _slot turns a later removal by a component that outlives the world into
// a no-op.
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
    // Bullet stores a gravity per body as well, so changing the world's value alone is not enough.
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
    // Taken after Sync and before the step, so the distance to the new position is this step's
    // motion alone, without moves made through the transform.
    for (auto& b : w.bodies) b->before = b->body->getWorldTransform().getOrigin();
    // With zero substeps allowed, Bullet advances by exactly dt in one go, with no accumulator or
    // interpolation between steps.
    w.world.stepSimulation(dt, 0);

    for (auto& bp : w.bodies) {
        BodySlot& b = *bp;
        // A kinematic body follows its transform, so nothing is written back.
        if (b.kinematic) continue;
        const btTransform& t = b.body->getWorldTransform();
        Transform& tr = b.rigidbody->GetTransform();
        tr.SetPositionAndRotation(ToGlm(t.getOrigin()), ToGlm(t.getRotation()));
        // Read back from the transform rather than copied from Bullet, so the stored pose is what
        // the transform now reports and the write does not later look like a move from outside.
        b.pose = WorldPose(tr);
        // Triggers are separate Bullet objects that the simulation does not carry along with the
        // body.
        for (ColliderSlot* s : b.triggers)
            s->object->setWorldTransform(b.body->getWorldTransform() * s->offset);
    }
    // The broad phase saw the bodies where the step began; the next query wants them where it
    // ended (the next step refreshes them anyway).
    w.boundsStale = true;

    // Contacts come last, once transforms and trigger objects have their places for the end of the
    // step.
    w.FindTriggerPairs();
    w.DeliverContacts();
}

// --- registration ---

void PhysicsWorld::AddCollider(Collider& c) {
    if (c._slot) return;
    Impl& w = *_impl;
    auto slot = std::make_unique<ColliderSlot>();
    ColliderSlot& s = *slot;
    s.collider = &c;
    // Colliders and bodies draw ids from one rising counter. Contact pairs are ordered by them,
    // which keeps the order independent of addresses.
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
    // Moving the unique_ptr leaves the slot where it is on the heap, so s and c._slot stay valid
    // even when the vector grows.
    w.colliders.push_back(std::move(slot));
    BodySlot* body = Impl::BodyFor(c);
    w.Place(s, body);
    if (body && body->shapeDirty) w.Refresh(*body, 0);
}

void PhysicsWorld::RemoveCollider(Collider& c) {
    ColliderSlot* s = c._slot;
    if (!s) return;
    Impl& w = *_impl;
    // Pairs hold raw slot pointers and must go before the slot is freed at the end.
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
    // Mass 1 and the empty shape only get the body constructed; Refresh below works from the
    // component's settings. There is no motion state, because OnFixedStep copies the poses itself.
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
        // A collider is either carried by a body or stands as its own object, so it leaves its old
        // home before Attach gives it the new one.
        if (s.body)
            w.Detach(s);
        else
            w.RemoveOwnObject(s);
        w.Attach(s, b);
    }
    w.Refresh(b, 0);
    b.body->setLinearVelocity(ToBt(rb._pendingVelocity));
    b.body->setAngularVelocity(ToBt(rb._pendingAngularVelocity));
    // Cleared once handed over, so that an old velocity cannot be applied again at a later
    // registration.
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
    // The empty shape goes in before the compound is freed, so the Bullet body never points at a
    // deleted shape.
    b->body->setCollisionShape(&w.emptyShape);
    b->compound.reset();
    rb._slot = nullptr;
    for (ColliderSlot* s : carried) {
        BodySlot* outer = Impl::BodyFor(*s->collider, &rb);
        w.Place(*s, outer);
        if (outer && outer->shapeDirty) w.Refresh(*outer, 0);
    }
    // A body that is registered again starts at rest unless a velocity is set in between.
    rb._pendingVelocity = glm::vec3(0.0f);
    rb._pendingAngularVelocity = glm::vec3(0.0f);
    // Frees the slot, so b must not be used after this.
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
    // The kinematic flag and mass read below are the slot's copies; refreshing first makes a
    // change made just before this call count.
    _impl->Refresh(b, 0);
    if (b.kinematic) return;
    btRigidBody& body = *b.body;
    const btVector3 f = ToBt(force);
    // With mass 2, a force of 10 and a step of 0.02 s, Force adds 10 / 2 * 0.02 = 0.1 to the
    // speed, Acceleration 0.2, Impulse 5 and VelocityChange 10. The first two act only in the next
    // step.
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
            // Bullet keeps the inverse inertia, so it is inverted back. If that is 0.5 on each
            // axis, an acceleration of 4 needs a torque of 8. A zero determinant means there is no
            // inverse, and no torque is applied.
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
    // A registered body answers with Bullet's position, which can differ from its transform until
    // the next sync.
    if (!rb._slot) return rb.GetTransform().Position();
    return ToGlm(rb._slot->body->getWorldTransform().getOrigin());
}

}  // namespace engine
