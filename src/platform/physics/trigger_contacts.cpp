// Trigger contacts: which trigger pairs began or stopped touching in a step, and who hears of it.

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world_impl.h"
#include "platform/physics/rigidbody.h"

namespace engine {

using detail::kColliderObject;
using detail::MakePair;
using detail::SlotOf;

namespace detail {

// Replaces Bullet's own group and mask test. The index is checked before the cast, since other
// objects keep a different type behind the user pointer. The body's own triggers are left out.
bool SweepCallback::needsCollision(btBroadphaseProxy* proxy) const {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o->getUserIndex() != kColliderObject) return false;
    auto* s = static_cast<const ColliderSlot*>(o->getUserPointer());
    return s->trigger && s->body != self;
}

btScalar SweepCallback::addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) {
    hits.push_back(static_cast<ColliderSlot*>(r.m_hitCollisionObject->getUserPointer()));
    // Returning the unchanged fraction keeps the sweep at full length, so triggers behind the
    // nearest one are reported too.
    return m_closestHitFraction;
}

}  // namespace detail

namespace {
bool HasBody(const detail::ColliderSlot* s) {
    return s->body != nullptr;
}
}  // namespace

// Accepts a pair only if it has a trigger and at least one body, and its sides do not share a
// body. The same pair may be added several times in a step.
void PhysicsWorld::Impl::AddFound(ColliderSlot* x, ColliderSlot* y) {
    if (!x || !y || x == y) return;
    if (!x->trigger && !y->trigger) return;
    if (!HasBody(x) && !HasBody(y)) return;
    if (x->body && x->body == y->body) return;
    found.push_back(MakePair(x, y));
}

void PhysicsWorld::Impl::FindTriggerPairs() {
    found.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        // Manifolds between two solid objects cannot hold a trigger pair.
        if (((o0->getCollisionFlags() | o1->getCollisionFlags()) &
             btCollisionObject::CF_NO_CONTACT_RESPONSE) == 0)
            continue;
        for (int p = 0; p < m->getNumContacts(); ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            // Bullet keeps points of shapes that are close but still apart; a positive distance is
            // a gap, not a touch.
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
        // Squares are compared to save a root: with an inner radius of 0.5, a move of 0.6 gives
        // 0.36 > 0.25 and is swept.
        if ((now.getOrigin() - b.before).length2() <= b.innerRadius * b.innerRadius) continue;
        // Both ends use the current rotation, so the sweep is a pure translation.
        const btTransform from(now.getRotation(), b.before);
        sweep.self = &b;
        sweep.hits.clear();
        sweep.m_closestHitFraction = 1;
        world.convexSweepTest(b.sweepShape, from, now, sweep);
        // The sweep shape stands for the whole body, so its hits are credited to the first solid.
        for (ColliderSlot* hit : sweep.hits) AddFound(hit, b.solids[0]);
    }
    // Several contact points or a sweep can report one pair repeatedly. The merge below needs both
    // lists sorted and free of duplicates.
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());

    contacts.clear();
    auto i = pairs.begin();
    auto j = found.begin();
    // Walks both sorted lists together: if pairs holds A and B and found holds B and C, A yields
    // an exit, C an enter and B nothing.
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
    // The new pairs become the state the next step compares with; the old ones stay in found until
    // it is cleared.
    pairs.swap(found);
}

void PhysicsWorld::Impl::DeliverContacts() {
    if (contacts.empty()) return;
    // Handlers run game code that may reach this world again, so the list is taken out before the
    // first call.
    auto pending = std::move(contacts);
    contacts.clear();
    Engine& engine = Engine::Current();
    // Each side hears of the other; on a collider of a body, the body's object hears too.
    auto deliver = [&engine](Collider& self, Collider& other, bool enter) {
        std::vector<GameObject*> receivers{&self.GetGameObject()};
        if (Rigidbody* rb = self.AttachedRigidbody(); rb && &rb->GetGameObject() != receivers[0])
            receivers.push_back(&rb->GetGameObject());
        for (GameObject* go : receivers) {
            std::vector<Ref<Component>> targets;
            // A handler may add or remove components, so the loop runs over a copy of references,
            // not the live list.
            for (auto& c : go->Components()) targets.emplace_back(*c);
            Ref<Collider> otherRef(other);
            for (auto& ref : targets) {
                Component* c = ref.Get();
                // Checked before each call, because an earlier handler may have disabled or
                // destroyed the receiver or the other collider.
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
    for (auto& contact : pending) {
        // The first delivery can destroy either collider, so both references are tested again for
        // the second.
        if (Collider* a = contact.a.Get(); a && contact.b) deliver(*a, *contact.b, contact.enter);
        if (Collider* b = contact.b.Get(); b && contact.a) deliver(*b, *contact.a, contact.enter);
    }
}

}  // namespace engine
