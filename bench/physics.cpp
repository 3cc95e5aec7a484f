// The physical world of a tic-tac-toe level (the ground, one ball, fifteen trigger volumes: nine
// tiles, the target, two kick triggers and three zones) against the same world built on bare
// Bullet in this binary. Goals: a step with its trigger contacts within 1.5x of the bare step and
// under 10 us; a ray cast within 1.2x of a bare closest-hit ray; a sphere overlap within 1.5x of a
// bare contact test (ours tests the exact shapes of the broad phase's candidates).
//
// Both worlds get the same Bullet configuration, the same throws and the same trigger work: the
// bare step scans the step's manifolds for trigger pairs and sweeps the ball when it moved more
// than its radius, as ours does. The bare ray is Bullet's ordinary closest-hit ray test; ours walks
// the same broad phase and meets the exact box, sphere and capsule shapes. Run on one core:
//   taskset -c 2 bench_physics --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"

namespace {

constexpr float kStep = 0.02f;
constexpr float kBallRadius = 0.2f;
// 75 steps of 0.02 s give each throw 1.5 s of flight and rolling.
constexpr int kStepsPerThrow = 75;

// A centre and full edge lengths; the bare world halves the lengths for Bullet.
struct Volume {
    float x, y, z, sx, sy, sz;
};

// Nine tiles over the board, the target beyond the middle one, kick triggers at both ends, zones.
std::vector<Volume> Triggers() {
    std::vector<Volume> v;
    v.reserve(10);
    for (int i = 0; i < 9; ++i) {
        const int row = i / 3, column = i % 3;
        v.push_back({static_cast<float>(column) - 1.0f, 1.0f + static_cast<float>(row) * 0.8f, 0.0f,
                     0.9f, 0.7f, 0.2f});
    }
    v.push_back({0, 1.8f, 0.4f, 0.3f, 0.3f, 0.3f});
    v.push_back({0, 0.5f, -5, 1, 1, 1});
    v.push_back({0, 0.5f, 5, 1, 1, 1});
    v.push_back({-4, 1, 0, 1, 2, 8});
    v.push_back({4, 1, 0, 1, 2, 8});
    v.push_back({0, 3, 0, 8, 0.2f, 8});
    return v;
}

// The throw number n: from the player's kick point at one of the tiles.
void Throw(int n, btVector3& position, btVector3& velocity) {
    // Columns repeat every 3 throws and lift speeds every 4, so the sequence starts over after 12.
    const float x = static_cast<float>(n % 3) - 1.0f;
    const float up = 4.0f + static_cast<float>(n % 4) * 0.5f;
    position = btVector3(0, kBallRadius, -4);
    // Sideways and forward speeds are chosen to reach the board plane, 4 units away, in 0.7 s.
    // Throw 5 has x = 1 and up = 4.5, so its velocity is about (1.43, 4.5, 5.71), and gravity
    // brings it to a height near 0.95 there, inside the bottom tile of that column.
    velocity = btVector3(x / 0.7f, up, 4 / 0.7f);
}

// --- ours --------------------------------------------------------------------------------------

class TriggerCounter : public engine::Component {
  public:
    int entered = 0;

  protected:
    void OnTriggerEnter(engine::Collider&) override { ++entered; }
    // Leaving adds to the same counter, so one complete pass through a volume counts 2.
    void OnTriggerExit(engine::Collider&) override { ++entered; }
};

struct OurLevel {
    engine::Engine engine;
    engine::Rigidbody* ball = nullptr;
    TriggerCounter* counter = nullptr;
    int steps = 0;
    int throws = 0;

    OurLevel() {
        engine.RegisterScene("Level 1", [this](engine::Scene& s) {
            engine::GameObject& ground = s.CreateObject("Ground");
            ground.GetTransform().SetPosition({0, -0.5f, 0});
            // The full size 40 x 1 x 40 equals the bare world's half extents of 20, 0.5 and 20.
            // The top is at y = 0, so a ball centred at kBallRadius just touches it.
            ground.AddComponent<engine::BoxCollider>().size = {40, 1, 40};
            engine::GameObject& board = s.CreateObject("Board");
            int i = 0;
            for (const Volume& v : Triggers()) {
                std::string name = "Trigger";
                name += std::to_string(i++);
                engine::GameObject& t = board.CreateChild(name);
                t.GetTransform().SetPosition({v.x, v.y, v.z});
                auto& box = t.AddComponent<engine::BoxCollider>();
                box.size = {v.sx, v.sy, v.sz};
                box.isTrigger = true;
            }
            engine::GameObject& b = s.CreateObject("Ball");
            b.Tag = "Football";
            b.GetTransform().SetPosition({0, kBallRadius, -4});
            ball = &b.AddComponent<engine::Rigidbody>();
            auto& sphere = b.AddComponent<engine::SphereCollider>();
            sphere.radius = kBallRadius;
            sphere.bounciness = 0.4f;
            // The counter sits on the ball, so it hears the ball's meetings with all fifteen
            // volumes.
            counter = &b.AddComponent<TriggerCounter>();
        });
        engine.LoadSceneNow("Level 1");
    }

    void Step() {
        // A new throw begins at steps 0, 75, 150 and so on. BareLevel counts alike, so step n
        // means the same throw in both worlds.
        if (steps++ % kStepsPerThrow == 0) {
            btVector3 p, v;
            Throw(throws++, p, v);
            ball->GetTransform().SetPosition({p.x(), p.y(), p.z()});
            ball->SetVelocity({v.x(), v.y(), v.z()});
            // Spin left from rolling would otherwise carry over into the next throw.
            ball->SetAngularVelocity({0, 0, 0});
        }
        // Steps the physics world directly, so the engine's other per-frame work stays out of the
        // time.
        engine::PhysicsWorld::Current().OnFixedStep(kStep);
    }
};

// --- bare Bullet ---------------------------------------------------------------------------------

struct BareLevel {
    // The order of these members matters: the dispatcher is built on the configuration, and the
    // world on all four objects before it.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btBoxShape groundShape{btVector3(20, 0.5f, 20)};
    btCollisionObject ground;
    std::vector<std::unique_ptr<btBoxShape>> triggerShapes;
    std::vector<std::unique_ptr<btCollisionObject>> triggers;
    btSphereShape ballShape{kBallRadius};
    std::unique_ptr<btRigidBody> ball;
    int steps = 0;
    int throws = 0;
    int triggerContacts = 0;
    // Kept as a member so that its capacity is reused and a step seldom has to allocate.
    std::vector<const btCollisionObject*> touching;

    BareLevel() {
        // Bullet then refreshes bounds for active objects only, sparing the ground and the
        // volumes, which do not move.
        world.setForceUpdateAllAabbs(false);
        world.setGravity(btVector3(0, -9.81f, 0));
        ground.setCollisionShape(&groundShape);
        ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        ground.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        // Static objects are masked against each other, so neither the ground and volumes nor two
        // volumes ever form a pair. The ball is thus one side of each manifold, as Step assumes.
        world.addCollisionObject(&ground, btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        for (const Volume& v : Triggers()) {
            auto shape = std::make_unique<btBoxShape>(btVector3(v.sx, v.sy, v.sz) * 0.5f);
            auto obj = std::make_unique<btCollisionObject>();
            // The object keeps only a raw pointer to the shape. Both live on the heap, so their
            // addresses survive the growth of the vectors that take them over.
            obj->setCollisionShape(shape.get());
            obj->setWorldTransform(
                btTransform(btQuaternion::getIdentity(), btVector3(v.x, v.y, v.z)));
            // Without a contact response Bullet still finds the contacts but does not push the
            // ball. Step recognises a trigger by this flag.
            obj->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                   btCollisionObject::CF_NO_CONTACT_RESPONSE);
            world.addCollisionObject(
                obj.get(), btBroadphaseProxy::StaticFilter,
                btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
            triggerShapes.push_back(std::move(shape));
            triggers.push_back(std::move(obj));
        }
        btVector3 inertia;
        // For a solid sphere of mass 1 this yields 0.4 x 0.2 x 0.2 = 0.016 about each axis.
        ballShape.calculateLocalInertia(1, inertia);
        // No motion state is given, so the body's own world transform is what Step writes for a
        // throw and reads back after the simulation.
        ball = std::make_unique<btRigidBody>(
            btRigidBody::btRigidBodyConstructionInfo(1, nullptr, &ballShape, inertia));
        ball->setRestitution(0.4f);
        world.addRigidBody(ball.get());
        // A ball at rest would otherwise fall asleep, and the steps after that would cost almost
        // nothing.
        ball->forceActivationState(DISABLE_DEACTIVATION);
    }

    struct Sweep : btCollisionWorld::ConvexResultCallback {
        // Replaces the usual group and mask test: only volumes without a contact response are
        // swept against. This rules out the ground and also the ball itself, which is in the world
        // too.
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            return (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
            hits.push_back(r.m_hitCollisionObject);
            // The fraction is never lowered from its initial 1, so a hit does not shorten the
            // sweep and volumes farther along the path are still reported.
            return m_closestHitFraction;
        }
        std::vector<const btCollisionObject*> hits;
    };

    void Step() {
        if (steps++ % kStepsPerThrow == 0) {
            btVector3 p, v;
            Throw(throws++, p, v);
            const btTransform t(btQuaternion::getIdentity(), p);
            ball->setWorldTransform(t);
            // The interpolation transform is moved as well, so that no trace of the old position
            // remains in the body.
            ball->setInterpolationWorldTransform(t);
            ball->setLinearVelocity(v);
            ball->setAngularVelocity(btVector3(0, 0, 0));
        }
        // Read after a throw has placed the ball, so the jump back to the kick point does not
        // count as movement.
        const btVector3 before = ball->getWorldTransform().getOrigin();
        // With 0 substeps Bullet simulates exactly the time passed in, as one step, instead of
        // collecting it into fixed steps of its own.
        world.stepSimulation(kStep, 0);
        // Trigger pairs of the step: contacts with a non-responding object.
        touching.clear();
        for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            const btCollisionObject* a = m->getBody0();
            const btCollisionObject* b = m->getBody1();
            // The flags are combined because the volume may be either body. A pair without the
            // flag, such as ball and ground, is skipped.
            if (((a->getCollisionFlags() | b->getCollisionFlags()) &
                 btCollisionObject::CF_NO_CONTACT_RESPONSE) == 0)
                continue;
            // A manifold can hold points whose surfaces are still slightly apart, so only a
            // distance of 0 or less counts as touching. One such point is enough, and leaving the
            // loop there enters the pair once.
            for (int p = 0; p < m->getNumContacts(); ++p)
                if (m->getContactPoint(p).getDistance() <= 0) {
                    touching.push_back(a == ball.get() ? b : a);
                    break;
                }
        }
        const btTransform& now = ball->getWorldTransform();
        // Squared lengths avoid a root. The limit of 0.2 per step corresponds to 10 per second;
        // the fastest throw starts at about 8.1, or 0.16 per step, and so stays below it at
        // launch.
        if ((now.getOrigin() - before).length2() > kBallRadius * kBallRadius) {
            Sweep sweep;
            world.convexSweepTest(&ballShape, btTransform(now.getRotation(), before), now, sweep);
            touching.insert(touching.end(), sweep.hits.begin(), sweep.hits.end());
        }
        triggerContacts += static_cast<int>(touching.size());
    }
};

// A ray from behind the player's kick point through the middle tile, as a tap casts it.
const btVector3 kRayFrom(0.3f, 4, -9);
// On its way down the ray has reached y = 2.78 at z = -4, where the upper zone begins with its
// underside at 2.9. It therefore passes beneath that zone and meets the middle tile.
const btVector3 kRayThrough(0, 1.8f, 0);

// --- step ---------------------------------------------------------------------------------------

void BM_PhysicsStep(benchmark::State& state) {
    OurLevel level;
    // 200 steps take in the throws at 0, 75 and 150, so timing starts 50 steps into the third.
    for (int i = 0; i < 200; ++i) level.Step();
    for (auto _ : state) level.Step();
    // Includes the warm-up and grows with the number of iterations. It counts entries and exits,
    // whereas the bare twin's counter adds each touching volume again in every step, so the two
    // numbers are not meant to match.
    state.counters["events"] = static_cast<double>(level.counter->entered);
}
BENCHMARK(BM_PhysicsStep);

void BM_BareBulletStep(benchmark::State& state) {
    BareLevel level;
    for (int i = 0; i < 200; ++i) level.Step();
    for (auto _ : state) level.Step();
    state.counters["touching"] = static_cast<double>(level.triggerContacts);
}
BENCHMARK(BM_BareBulletStep);

// --- ray ----------------------------------------------------------------------------------------

void BM_PhysicsRaycast(benchmark::State& state) {
    OurLevel level;
    // 60 steps are fewer than the 75 of a throw, so the ball is still on its first one. The world
    // is not stepped after this, and each cast sees the same scene.
    for (int i = 0; i < 60; ++i) level.Step();
    const glm::vec3 from(kRayFrom.x(), kRayFrom.y(), kRayFrom.z());
    const glm::vec3 through(kRayThrough.x(), kRayThrough.y(), kRayThrough.z());
    const engine::Ray ray{from, through - from};
    engine::RaycastHit hit;
    for (auto _ : state) {
        // The tile the ray is aimed at is a trigger, so triggers have to be included explicitly.
        const bool any = engine::Physics::Raycast(ray, hit, engine::Physics::kInfinity,
                                                  engine::LayerMask::Everything(),
                                                  engine::QueryTriggers::Collide);
        benchmark::DoNotOptimize(any);
        benchmark::DoNotOptimize(hit.distance);
    }
    // The hit keeps the result of the last cast. A ray that met nothing would give a time that
    // cannot be compared, so the run is reported as an error.
    if (!hit.collider) state.SkipWithError("the ray hit nothing");
}
BENCHMARK(BM_PhysicsRaycast);

void BM_BareBulletClosestRay(benchmark::State& state) {
    BareLevel level;
    for (int i = 0; i < 60; ++i) level.Step();
    // Bullet tests a segment rather than an endless ray, so the end is put 100 units along the
    // direction.
    const btVector3 to = kRayFrom + (kRayThrough - kRayFrom).normalized() * 100;
    bool any = false;
    for (auto _ : state) {
        // The callback remembers the closest fraction so far. Reused, it would cut later casts
        // short at the first one's hit, so each cast gets a new one.
        btCollisionWorld::ClosestRayResultCallback cb(kRayFrom, to);
        level.world.rayTest(kRayFrom, to, cb);
        any = cb.hasHit();
        benchmark::DoNotOptimize(any);
        benchmark::DoNotOptimize(cb.m_closestHitFraction);
    }
    if (!any) state.SkipWithError("the ray hit nothing");
}
BENCHMARK(BM_BareBulletClosestRay);

// --- overlap ------------------------------------------------------------------------------------

void BM_PhysicsOverlapSphere(benchmark::State& state) {
    OurLevel level;
    for (int i = 0; i < 60; ++i) level.Step();
    // Ten slots are enough here. By exact shape the sphere meets seven tiles and the target; the
    // two upper corner tiles are about 1.012 from its centre, just out of reach.
    engine::Collider* buffer[10];
    int found = 0;
    for (auto _ : state) {
        found = engine::Physics::OverlapSphere({0, 1.4f, 0}, 1.0f, buffer, 10);
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = found;
}
BENCHMARK(BM_PhysicsOverlapSphere);

// Bullet reports contact points, of which one object can have several, so this gathers distinct
// objects to arrive at a count of colliders.
struct BareOverlap : btCollisionWorld::ContactResultCallback {
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // The probe may be reported on either side of the pair, so the other object is picked by
        // comparison.
        const btCollisionObject* other =
            w0->getCollisionObject() == query ? w1->getCollisionObject() : w0->getCollisionObject();
        for (int i = 0; i < count; ++i)
            if (found[i] == other) return 0;
        // Holds as many as the buffer of the other benchmark; further objects are dropped without
        // being counted.
        if (count < 10) found[count++] = other;
        return 0;
    }
    const btCollisionObject* query = nullptr;
    const btCollisionObject* found[10] = {};
    int count = 0;
};

void BM_BareBulletContactTest(benchmark::State& state) {
    BareLevel level;
    for (int i = 0; i < 60; ++i) level.Step();
    btSphereShape sphere(1.0f);
    // The probe is never added to the world. It only lends its shape and position to the contact
    // test, so later passes do not find it.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, 1.4f, 0)));
    int found = 0;
    for (auto _ : state) {
        // A new callback in each pass starts the count at 0; a kept one would already know every
        // object and skip the work of storing them.
        BareOverlap cb;
        cb.query = &probe;
        level.world.contactTest(&probe, cb);
        found = cb.count;
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = found;
}
BENCHMARK(BM_BareBulletContactTest);

}  // namespace

BENCHMARK_MAIN();
