// Ray casts and overlap tests against the colliders of the physical world.

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/bullet_convert.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world_impl.h"

namespace engine {

using detail::BodySlot;
using detail::ColliderSlot;
using detail::kBodyObject;
using detail::kColliderObject;
using detail::PassesQuery;
using detail::RayEnter;
using detail::SphereTouches;
using detail::ToBt;
using detail::ToGlm;

namespace {

// Walks the broad phase along the ray, filters by layer and trigger flag and tests the exact
// shapes of the candidates, children of a body's compound included.
struct RayVisitor : btBroadphaseRayCallback {
    // The direction must be unit length, because distances along it are compared and reported in
    // world units. The caller makes sure that the two ends differ.
    RayVisitor(const btVector3& from, const btVector3& to, LayerMask mask, bool triggers)
        : origin(from), layerMask(mask), hitTriggers(triggers) {
        direction = (to - from).normalized();
        for (int i = 0; i < 3; ++i) {
            // A zero component gets a huge finite inverse in place of infinity, which could turn
            // into NaN when multiplied by zero in the broad phase's box test.
            m_rayDirectionInverse[i] =
                direction[i] == 0 ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / direction[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        // Both start as the full ray length. Only best shrinks as hits are found, so it is also
        // the distance limit for the first candidate.
        m_lambda_max = best = direction.dot(to - from);
    }
    bool process(const btBroadphaseProxy* proxy) override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o->getUserIndex() == kColliderObject) {
            Test(static_cast<ColliderSlot*>(o->getUserPointer()), o->getWorldTransform());
        } else if (o->getUserIndex() == kBodyObject) {
            const auto* b = static_cast<const BodySlot*>(o->getUserPointer());
            // Solid colliders have no Bullet object of their own, so a body found by its bounds
            // has each of them tested in its own frame: the body's transform times the child's
            // offset.
            for (ColliderSlot* s : b->solids) Test(s, o->getWorldTransform() * s->offset);
        }
        return true;
    }
    void Test(ColliderSlot* s, const btTransform& frame) {
        if (!PassesQuery(s, layerMask, hitTriggers)) return;
        const btVector3 lo = frame.invXform(origin);
        // A vector times the basis is a multiplication by its transpose, which for a rotation is
        // the inverse: it turns the world direction into the shape's frame. Scale is already part
        // of the shape, so t means the same distance in both frames.
        const btVector3 ld = direction * frame.getBasis();
        glm::vec3 n;
        const float t = RayEnter(s->rayShape, ToGlm(lo), ToGlm(ld), n);
        // A negative t is a miss. At equal distances the candidate tested later replaces the
        // earlier one.
        if (t < 0 || t > best) return;
        best = t;
        hit = s;
        // RayEnter's normal is in the shape's frame and is turned back into world space.
        normal = frame.getBasis() * ToBt(n);
    }
    btVector3 origin, direction, normal{0, 0, 0};
    LayerMask layerMask;
    bool hitTriggers;
    btScalar best;
    ColliderSlot* hit = nullptr;
};

// Walks the broad phase over the sphere's bounds, filters by layer and trigger flag and tests the
// exact shapes, children of a body's compound included: a narrow-phase contact test would build
// contact manifolds only to throw them away.
struct OverlapVisitor : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
        if (count >= size) return false;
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
        // The count is tested again here because a single body can add several solids after
        // process has let it through; without the test they could be written past the end of
        // results.
        if (count >= size || !PassesQuery(s, layerMask, hitTriggers)) return;
        if (!SphereTouches(s->rayShape, ToGlm(frame.invXform(center)), radius)) return;
        results[count++] = s->collider;
    }
    btVector3 center{0, 0, 0};
    float radius = 0;
    Collider** results = nullptr;
    int size = 0;
    int count = 0;
    LayerMask layerMask;
    bool hitTriggers = true;
};

}  // namespace

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, LayerMask layerMask,
                           QueryTriggers triggers) {
    // Cleared before the early returns, so a miss never leaves the caller an old hit.
    hit = RaycastHit{};
    const float length = glm::length(ray.direction);
    // Written as negations so that NaN is refused too, along with a zero direction and a zero or
    // negative distance.
    if (!(length > 1e-12f) || !(maxDistance > 0)) return false;
    const glm::vec3 dir = ray.direction / length;
    const bool hitTriggers = triggers == QueryTriggers::UseGlobal
                                 ? _queriesHitTriggers
                                 : triggers == QueryTriggers::Collide;

    // Must come before the bounds are read, since they decide below where the ray ends.
    _impl->RefreshBounds();
    // An unlimited ray ends where the world's bounds end.
    btVector3 lo, hi;
    _impl->broadphase.getBroadphaseAabb(lo, hi);
    float tNear = 0, tFar = maxDistance;
    // Clips the ray against the world's bounds one axis at a time, keeping the stretch that lies
    // inside all slabs so far. With y bounds 0 to 10, an origin at y = 20 and d = -1, t0 = 20 and
    // t1 = 10; swapped, the ray is inside from 10 to 20.
    for (int a = 0; a < 3; ++a) {
        const float o = ray.origin[a], d = dir[a];
        const float mn = lo[a], mx = hi[a];
        // A ray parallel to this slab is either inside it for its whole length or misses the
        // world; dividing by d would be meaningless.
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
    // The small margin keeps surfaces lying right on the bounds within reach, but never beyond
    // maxDistance. Clipping also makes the end point finite when maxDistance is infinite.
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
    // A radius of zero is allowed and tests a point; negative and NaN radii find nothing.
    if (!results || size <= 0 || !(radius >= 0)) return 0;
    _impl->RefreshBounds();
    OverlapVisitor visitor;
    visitor.center = ToBt(center);
    visitor.radius = radius;
    visitor.results = results;
    visitor.size = size;
    visitor.layerMask = layerMask;
    visitor.hitTriggers = triggers == QueryTriggers::UseGlobal ? _queriesHitTriggers
                                                               : triggers == QueryTriggers::Collide;
    const btVector3 reach(radius, radius, radius);
    // The box around the sphere only picks candidates; the visitor tests the shapes themselves.
    // Results come in the order of the broad phase, not by distance, and entries past the returned
    // count stay untouched.
    _impl->broadphase.aabbTest(visitor.center - reach, visitor.center + reach, visitor);
    return visitor.count;
}

}  // namespace engine
