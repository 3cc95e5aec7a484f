// The physical world: trigger contacts, colliders switched at run time, ray casts and overlaps,
// force modes, ballistic throws, a ball's bounce and roll, determinism, time and scene ownership.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "support/engine_fixture.h"

namespace {

using engine::BoxCollider;
using engine::Collider;
using engine::ForceMode;
using engine::GameObject;
using engine::LayerMask;
using engine::Physics;
using engine::PhysicsWorld;
using engine::QueryTriggers;
using engine::RaycastHit;
using engine::Rigidbody;
using engine::SphereCollider;
using mztest::EngineHarness;
using mztest::EngineTest;
using mztest::Journal;

// Length in seconds of the steps that Steps() makes, so 50 of them are one second.
constexpr float kStep = 0.02f;

// Writes "<label>.enter <other>" and "<label>.exit <other>" for every trigger contact it hears.
class ContactProbe : public engine::Component {
  public:
    // The probe keeps a pointer and does not own the journal, which therefore has to outlive it.
    // The tests pass the harness's own journal.
    ContactProbe(Journal& journal, std::string label)
        : _journal(&journal), _label(std::move(label)) {}
    std::function<void(Collider&)> onEnter;

  protected:
    void OnTriggerEnter(Collider& other) override {
        // The line is written before the callback runs, so a callback that throws or disables a
        // collider cannot lose it.
        _journal->Add(_label + ".enter " + other.GetGameObject().Name);
        if (onEnter) onEnter(other);
    }
    void OnTriggerExit(Collider& other) override {
        _journal->Add(_label + ".exit " + other.GetGameObject().Name);
    }

  private:
    Journal* _journal;
    std::string _label;
};

// "Tile0", "Tile1", ... (built in two steps: GCC 12 warns falsely on literal + to_string).
std::string Numbered(std::string prefix, int i) {
    // The prefix is taken by value, so appending changes a private copy and not the caller's
    // string.
    prefix += std::to_string(i);
    return prefix;
}

GameObject& Object(EngineHarness& h, const std::string& name, const glm::vec3& position) {
    GameObject& go = h.CreateObject(name);
    go.GetTransform().SetPosition(position);
    return go;
}

// Built the way scene content is: fields set before the components wake.
BoxCollider& Box(EngineHarness& h, const std::string& name, const glm::vec3& position,
                 const glm::vec3& size, bool trigger = false) {
    h.GetEngine().BeginBuild();
    auto& box = Object(h, name, position).AddComponent<BoxCollider>();
    box.size = size;
    box.isTrigger = trigger;
    h.GetEngine().EndBuild();
    return box;
}

// The ground: a wide slab whose top is at y = 0.
BoxCollider& Ground(EngineHarness& h) {
    return Box(h, "Ground", {0, -0.5f, 0}, {40, 1, 40});
}

Rigidbody& Ball(EngineHarness& h, const glm::vec3& position, float radius = 0.25f,
                const std::string& name = "Ball") {
    // Body and collider are added within one build, so the radius is already set when they wake.
    // The body is returned, and tests reach the collider through its game object.
    h.GetEngine().BeginBuild();
    GameObject& go = Object(h, name, position);
    go.Tag = "Football";
    auto& rb = go.AddComponent<Rigidbody>();
    go.AddComponent<SphereCollider>().radius = radius;
    h.GetEngine().EndBuild();
    return rb;
}

// Any component serves to name the object. An object can carry several probes, each hearing the
// same contacts under its own label.
ContactProbe& Probe(EngineHarness& h, engine::Component& on, const std::string& label) {
    return on.GetGameObject().AddComponent<ContactProbe>(h.journal, label);
}

void Steps(int count) {
    // This calls the physics world directly and passes by the frame loop, so neither frame timing
    // nor the time scale has a say in the number or length of steps.
    for (int i = 0; i < count; ++i) PhysicsWorld::Current().OnFixedStep(kStep);
}

// --- Trigger contacts
// -----------------------------------------------------------------------------

TEST(PhysicsTriggers, ABallThrownThroughATriggerReportsItOnceOnBothObjects) {
    // Thin gate (0.2 deep) at the speeds the game throws at, small and large balls.
    struct Case {
        float radius, speed;
    };
    // At speed 15 the ball moves 15 * 0.02 = 0.3 in a step. For the smallest ball, gate depth and
    // diameter together are also just 0.3, so checking for overlap at the end of steps alone could
    // miss the gate.
    for (const Case c : {Case{0.25f, 3}, Case{0.25f, 15}, Case{0.1f, 15}, Case{0.05f, 15}}) {
        SCOPED_TRACE("radius " + std::to_string(c.radius) + " speed " + std::to_string(c.speed));
        // A new engine for each case starts with an empty journal, so the exact list of lines
        // below belongs to this throw.
        EngineHarness h;
        auto& gate = Box(h, "Gate", {0, 0, 0}, {2, 2, 0.2f}, true);
        Rigidbody& ball = Ball(h, {0, 0, -1.5f}, c.radius);
        ball.useGravity = false;
        ball.SetVelocity({0, 0, c.speed});
        Probe(h, gate, "gate");
        Probe(h, ball, "ball");
        // Long enough to cross at either speed: at 15 it is about 0.43 s, or 6.5 m, which takes
        // the ball from z = -1.5 to about 5.
        h.Seconds(3.5 / c.speed + 0.2);
        ASSERT_GT(ball.GetTransform().Position().z, 1.5f) << "the ball flew on through the trigger";
        EXPECT_EQ(h.journal.Lines(),
                  (std::vector<std::string>{"gate.enter Ball", "ball.enter Gate", "gate.exit Ball",
                                            "ball.exit Gate"}));
    }
}

TEST_F(EngineTest, AFastBallReportsEveryTriggerOfARowInTheOrderItMeetsThem) {
    // Three thin tiles closer together than the ball travels in one step.
    for (int i = 0; i < 3; ++i)
        Box(harness, Numbered("Tile", i), {0, 0, 0.1f * i}, {1, 1, 0.02f}, true);
    Rigidbody& ball = Ball(harness, {0, 0, -1}, 0.05f);
    ball.useGravity = false;
    // A step of 0.3 m covers all three tiles, which lie between z = -0.01 and 0.21. The contacts
    // can fall into one step and must still be reported in the order of travel, not in some order
    // of storage.
    ball.SetVelocity({0, 0, 15});
    Probe(harness, ball, "ball");
    harness.Seconds(0.3);
    EXPECT_EQ(
        harness.journal.Matching("ball.enter"),
        (std::vector<std::string>{"ball.enter Tile0", "ball.enter Tile1", "ball.enter Tile2"}));
}

TEST_F(EngineTest, ABallResolvedInsideATriggerStaysOneEntryUntilItLeaves) {
    auto& zone = Box(harness, "Zone", {0, 0.5f, 0}, {3, 1, 3}, true);
    Ground(harness);
    Probe(harness, zone, "zone");
    // The ball starts at its resting height, inside the zone and touching the ground. Contact with
    // the ground must not make it leave and enter the zone again.
    Rigidbody& ball = Ball(harness, {0, 0.25f, 0});
    harness.Seconds(1);
    EXPECT_EQ(harness.journal.Lines(), (std::vector<std::string>{"zone.enter Ball"}));
    ball.GetTransform().SetPosition({10, 0.25f, 0});  // moved out by game code
    harness.Seconds(0.1);
    // A jump out of the zone counts as leaving, although the ball never crossed its border step by
    // step.
    EXPECT_EQ(harness.journal.Count("zone.exit Ball"), 1);
}

TEST_F(EngineTest, ADisabledColliderReportsNothingAndIsNotHitByRays) {
    auto& gate = Box(harness, "Gate", {0, 0, 0}, {2, 2, 0.2f}, true);
    Probe(harness, gate, "gate");
    gate.SetEnabled(false);
    Rigidbody& ball = Ball(harness, {0, 0, -2});
    ball.useGravity = false;
    ball.SetVelocity({0, 0, 8});
    // At speed 8 the ball goes 4.8 m, from z = -2 to 2.8, right through where the gate is.
    harness.Seconds(0.6);
    EXPECT_TRUE(harness.journal.Lines().empty());

    RaycastHit hit;
    // The ray ends at z = 0.5. It would meet the gate's face after 4.9 m, while the ball is by now
    // beyond its reach, so a hit here could only be the gate.
    EXPECT_FALSE(Physics::Raycast({{0, 0, -5}, {0, 0, 1}}, hit, 5.5f, LayerMask::Everything(),
                                  QueryTriggers::Collide));
    gate.SetEnabled(true);
    // No step has run since the gate was enabled, so queries must see the change at once.
    ASSERT_TRUE(Physics::Raycast({{0, 0, -5}, {0, 0, 1}}, hit, 5.5f, LayerMask::Everything(),
                                 QueryTriggers::Collide));
    EXPECT_EQ(hit.collider.Get(), &gate);
}

TEST_F(EngineTest, ATriggerWhoseHandlerDisablesItStillReachesTheOtherObject) {
    // A tile disarms itself on contact; the ball hears of the tile all the same, and a second
    // pass through the disarmed tile reports nothing.
    auto& tile = Box(harness, "Tile", {0, 0, 0}, {2, 2, 0.2f}, true);
    // The tile is switched off while its contact is still being handed out, and the ball's probe
    // must hear of it even so.
    Probe(harness, tile, "tile").onEnter = [&](Collider&) { tile.SetEnabled(false); };
    Rigidbody& ball = Ball(harness, {0, 0, -2});
    ball.useGravity = false;
    Probe(harness, ball, "ball");
    ball.SetVelocity({0, 0, 8});
    harness.Seconds(0.6);
    ball.SetVelocity({0, 0, -8});
    harness.Seconds(0.6);
    // There are no exit lines either: a collider disabled during the contact does not report the
    // end of it.
    EXPECT_EQ(harness.journal.Lines(),
              (std::vector<std::string>{"tile.enter Ball", "ball.enter Tile"}));
}

TEST_F(EngineTest, CollidersWithoutABodyDoNotReportEachOther) {
    auto& zone = Box(harness, "Zone", {0, 0, 0}, {2, 2, 2}, true);
    Probe(harness, zone, "zone");
    // The crate lies wholly inside the zone from the start, but neither object has a rigidbody,
    // and a trigger contact needs one on at least one side.
    Box(harness, "Crate", {0, 0, 0}, {1, 1, 1});
    harness.Seconds(0.5);
    EXPECT_TRUE(harness.journal.Lines().empty());
}

TEST_F(EngineTest, AnExceptionInATriggerHandlerIsLoggedAndTheOthersStillHearIt) {
    auto& gate = Box(harness, "Gate", {0, 0, 0}, {2, 2, 0.2f}, true);
    // Only the entry throws, since the exit has no callback. That is why exactly one error is
    // expected after the ball has passed through.
    Probe(harness, gate, "first").onEnter = [](Collider&) {
        throw std::runtime_error("bad handler");
    };
    Probe(harness, gate, "second");
    Rigidbody& ball = Ball(harness, {0, 0, -1});
    ball.useGravity = false;
    ball.SetVelocity({0, 0, 8});
    harness.Seconds(0.5);
    EXPECT_TRUE(harness.journal.Has("second.enter Ball"));
    ASSERT_EQ(harness.Errors().size(), 1u);
    EXPECT_NE(harness.Errors()[0].find("bad handler"), std::string::npos);
}

// --- Colliders switched at run time -------------------------------------------------------------

TEST_F(EngineTest, SwitchingAPlatformToATriggerAtRunTimeLetsTheBallFallThrough) {
    auto& platform = Box(harness, "Platform", {0, -0.5f, 0}, {4, 1, 4});
    Rigidbody& ball = Ball(harness, {0, 1, 0});
    harness.Seconds(1.5);
    // The platform's top is at y = 0, so a ball of radius 0.25 at rest has its centre at 0.25.
    EXPECT_NEAR(ball.GetTransform().Position().y, 0.25f, 0.02f) << "resting on the platform";
    Probe(harness, platform, "platform");
    // Set on a ball already at rest: the change must reach a contact that exists, not just later
    // ones.
    platform.isTrigger = true;
    harness.Seconds(1);
    // A second of free fall would be about 4.9 m, so a ball that is really falling passes -2 with
    // ease.
    EXPECT_LT(ball.GetTransform().Position().y, -2.0f);
    EXPECT_TRUE(harness.journal.Has("platform.enter Ball"));
    platform.isTrigger = false;  // and back: solid again for the next ball
    Rigidbody& second = Ball(harness, {1, 1, 1}, 0.25f, "Second");
    harness.Seconds(1.5);
    EXPECT_NEAR(second.GetTransform().Position().y, 0.25f, 0.02f);
}

TEST_F(EngineTest, SwitchingTheBallsOwnColliderToATriggerDropsItThroughTheGround) {
    Ground(harness);
    Rigidbody& ball = Ball(harness, {0, 1, 0});
    harness.Seconds(1.5);
    EXPECT_NEAR(ball.GetTransform().Position().y, 0.25f, 0.02f);
    // The counterpart of the platform test: here the ground stays solid, and the moving body's own
    // collider becomes the trigger.
    ball.GetGameObject().GetComponent<SphereCollider>()->isTrigger = true;
    harness.Seconds(1);
    EXPECT_LT(ball.GetTransform().Position().y, -2.0f);
}

TEST_F(EngineTest, ColliderSizeChangesTakeEffectAtTheNextStep) {
    auto& platform = Box(harness, "Platform", {0, -0.5f, 0}, {4, 1, 4});
    Rigidbody& ball = Ball(harness, {0, 2, 0});
    harness.Seconds(1.5);
    platform.size = {4, 3, 4};  // now its top is at y = 1
    harness.Seconds(1.5);
    // The ball was resting with its centre at 0.25, which is 0.75 below the new top. It has to be
    // pushed up and out of the grown box, not merely kept from sinking.
    EXPECT_NEAR(ball.GetTransform().Position().y, 1.25f, 0.03f);
}

// --- Ray casts and overlaps ---------------------------------------------------------------------

TEST_F(EngineTest, ARayThroughThePointerHitsATriggerOnlyWhenTriggersAreIncluded) {
    GameObject& camObject = Object(harness, "Camera", {0, 6, -8});
    camObject.Tag = "MainCamera";
    camObject.GetTransform().LookAt({0, 0, 0});
    auto& cam = camObject.AddComponent<engine::Camera>();
    auto& tile = Box(harness, "Tile", {0, 0, 0}, {1, 0.2f, 1}, true);
    auto& ground = Box(harness, "Ground", {0, -1.5f, 0}, {40, 1, 40});

    // As tap selection casts it: near point to far point through the pointer's screen position.
    const glm::vec3 screen = cam.WorldToScreenPoint({0, 0, 0});
    const glm::vec3 origin = cam.ScreenToWorldPoint({screen.x, screen.y, cam.nearClipPlane});
    const glm::vec3 far = cam.ScreenToWorldPoint({screen.x, screen.y, cam.farClipPlane});
    // The direction is left at full length, from near to far plane. The distance check below makes
    // sure that hits are still measured in world units and not as a fraction of it.
    const engine::Ray ray{origin, far - origin};

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, hit, Physics::kInfinity, LayerMask::Everything(),
                                 QueryTriggers::Collide));
    EXPECT_EQ(hit.collider.Get(), &tile);
    // The tile is 0.2 high and centred on 0, so its top is at 0.1; the ground's top is at -1.5 +
    // 0.5 = -1.
    EXPECT_NEAR(hit.point.y, 0.1f, 1e-3f);
    EXPECT_NEAR(hit.distance, glm::length(hit.point - origin), 1e-3f);
    EXPECT_EQ(hit.GetGameObject(), &tile.GetGameObject());

    ASSERT_TRUE(Physics::Raycast(ray, hit, Physics::kInfinity, LayerMask::Everything(),
                                 QueryTriggers::Ignore));
    EXPECT_EQ(hit.collider.Get(), &ground);
    EXPECT_NEAR(hit.point.y, -1.0f, 1e-3f);
    EXPECT_NEAR(glm::dot(hit.normal, glm::vec3(0, 1, 0)), 1.0f, 1e-4f);

    // The global switch decides for UseGlobal; a mask without the tile's layer passes it.
    Physics::SetQueriesHitTriggers(false);
    // Called without a trigger argument, the cast follows the global switch. It is turned back on
    // before the layer check, so that there the mask alone keeps the tile out.
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_EQ(hit.collider.Get(), &ground);
    Physics::SetQueriesHitTriggers(true);
    tile.GetGameObject().Layer = LayerMask::NameToLayer("Board");
    ASSERT_TRUE(
        Physics::Raycast(ray, hit, Physics::kInfinity, ~LayerMask::GetMask({"Board"}).value));
    EXPECT_EQ(hit.collider.Get(), &ground);
    // Limited length stops short of everything.
    EXPECT_FALSE(Physics::Raycast(ray, hit, 1.0f));
    // The hit still held the ground from the cast before, so a miss has to clear it.
    EXPECT_FALSE(hit.collider);
}

TEST_F(EngineTest, RaysMeetEachShapeExactly) {
    // Unit-ish shapes at z = 5; rays from the origin side, from above, and from inside.
    harness.GetEngine().BeginBuild();
    auto& sphere = Object(harness, "Sphere", {0, 0, 5}).AddComponent<SphereCollider>();
    auto& box = Object(harness, "Box", {3, 0, 5}).AddComponent<BoxCollider>();
    GameObject& turned = Object(harness, "Turned", {6, 0, 5});
    turned.GetTransform().SetEulerAngles({0, 45, 0});
    auto& turnedBox = turned.AddComponent<BoxCollider>();
    auto& capsule = Object(harness, "Capsule", {9, 0, 5}).AddComponent<engine::CapsuleCollider>();
    harness.GetEngine().EndBuild();
    struct Case {
        glm::vec3 origin, direction;
        Collider* expected;
        float distance;
        glm::vec3 normal;
    };
    // Off the turned box's front corner: onto the face that looks towards +x and -z.
    const float face = 5 + 0.2f - std::sqrt(0.5f);
    // The shapes keep their default sizes: radius 0.5, a unit box, a capsule 2 high. The capsule's
    // upper cap is centred at y = 0.5, so a ray at 0.8 passes 0.3 above that centre and meets the
    // cap sqrt(0.25 - 0.09) = 0.4 before it, at z = 4.6.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 1}, &sphere, 4.5f, {0, 0, -1}},
        {{0, 3, 5}, {0, -1, 0}, &sphere, 2.5f, {0, 1, 0}},
        {{3, 0, 0}, {0, 0, 1}, &box, 4.5f, {0, 0, -1}},
        {{3.4f, 4, 5.4f}, {0, -1, 0}, &box, 3.5f, {0, 1, 0}},
        {{6.2f, 0, 0}, {0, 0, 1}, &turnedBox, face, glm::normalize(glm::vec3(1, 0, -1))},
        {{9, 0, 0}, {0, 0, 1}, &capsule, 4.5f, {0, 0, -1}},  // the side
        {{9, 5, 5}, {0, -1, 0}, &capsule, 4.0f, {0, 1, 0}},  // the top cap
        {{9, 0.8f, 0}, {0, 0, 1}, &capsule, 4.6f, glm::normalize(glm::vec3(0, 0.3f, -0.4f))},
        {{0, 0, 5}, {0, 0, 1}, &box, 2.5f, {-1, 0, 0}},  // from inside the sphere
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected->GetGameObject().Name);
        RaycastHit hit;
        glm::vec3 dir = c.direction;
        // This replaces the direction given in the table's last row. The ray starts at the
        // sphere's centre, must not report the shape it starts in, and meets the box's side at x =
        // 2.5.
        if (c.origin == glm::vec3(0, 0, 5)) dir = {1, 0, 0};  // out of the sphere towards the box
        ASSERT_TRUE(Physics::Raycast({c.origin, dir}, hit));
        EXPECT_EQ(hit.collider.Get(), c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        EXPECT_NEAR(glm::length(hit.normal - c.normal), 0, 1e-4f);
    }
}

TEST_F(EngineTest, ARayHitsABodyAtThePoseOfTheLastStep) {
    Ground(harness);
    Rigidbody& ball = Ball(harness, {0, 3, 0});
    harness.Seconds(1.5);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({{0, 5, 0}, {0, -1, 0}}, hit));
    EXPECT_EQ(hit.GetRigidbody(), &ball);
    EXPECT_NEAR(hit.point.y, 0.5f, 0.02f);
    // A static collider moved by game code is seen after SyncTransforms.
    auto& post = Box(harness, "Post", {5, 0.5f, 0}, {0.2f, 1, 0.2f});
    // The post is made away from the ray and then put above the ball, with its top at y = 4.5. If
    // the old pose were still in use, the ray would hit the ball again.
    post.GetTransform().SetPosition({0, 4, 0});
    Physics::SyncTransforms();
    ASSERT_TRUE(Physics::Raycast({{0, 5, 0}, {0, -1, 0}}, hit));
    EXPECT_EQ(hit.collider.Get(), &post);
}

TEST_F(EngineTest, AnOverlapKeepsAtMostItsBufferAndFiltersByLayerAndTrigger) {
    std::vector<SphereCollider*> spheres;
    for (int i = 0; i < 12; ++i) {
        // 0.5236 radians are 30 degrees, so twelve spheres stand evenly on a circle of radius 1.
        const float a = static_cast<float>(i) * 0.5236f;
        auto& s = Object(harness, Numbered("S", i), {std::cos(a), 0, std::sin(a)})
                      .AddComponent<SphereCollider>();
        s.radius = 0.1f;
        // The first two are triggers and the last three are on another layer. The groups don't
        // overlap, so the filters below must give 12 - 2 = 10 and 3.
        s.isTrigger = i < 2;
        if (i >= 9) s.GetGameObject().Layer = LayerMask::NameToLayer("Units");
        spheres.push_back(&s);
    }
    // Outside all the spheres asked for below, so it must not add to a count.
    Object(harness, "Far", {5, 0, 0}).AddComponent<SphereCollider>().radius = 0.1f;
    // Set after the colliders woke: taken at the next step, or now.
    Physics::SyncTransforms();

    // Zeroed, so an entry that was not written can be told from one that was.
    Collider* buffer[20] = {};
    // Twelve colliders match, but the return value is the number stored, not the number found.
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1.5f, buffer, 10), 10);
    EXPECT_EQ(std::set<Collider*>(buffer, buffer + 10).size(), 10u) << "each collider once";
    EXPECT_EQ(buffer[10], nullptr) << "nothing written past the buffer's size";
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1.5f, buffer, 20), 12);
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1.5f, buffer, 20, LayerMask::Everything(),
                                     QueryTriggers::Ignore),
              10);
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1.5f, buffer, 20, LayerMask::GetMask({"Units"})),
              3);
    // The spheres begin at 1 - 0.1 = 0.9 from the centre, beyond this radius.
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 0.5f, buffer, 20), 0);
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1.5f, buffer, 0), 0);
    spheres[5]->SetEnabled(false);
    // Disabling takes effect without a sync or a step, unlike the sizes set above.
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1.5f, buffer, 20), 11);
}

TEST_F(EngineTest, AnOverlapFindsBoxesAndCapsulesTouchingTheSphere) {
    Box(harness, "Box", {2, 0, 0}, {1, 1, 1});
    auto& capsule = Object(harness, "Capsule", {0, 0, 2}).AddComponent<engine::CapsuleCollider>();
    capsule.radius = 0.2f;
    capsule.height = 2;
    capsule.direction = 0;  // lying along X
    // The capsule's fields were changed after it woke, so without this the queries might still see
    // its default shape.
    Physics::SyncTransforms();
    Collider* buffer[4] = {};
    // The box's nearest face is at x = 1.5. A radius of 1.45 falls short and 1.55 reaches it,
    // while the capsule, whose side is 1.8 away, stays out of both.
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1.45f, buffer, 4), 0);
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1.55f, buffer, 4), 1);
    EXPECT_EQ(buffer[0]->GetGameObject().Name, "Box");
    // From z = 1 the capsule's side is 2 - 0.2 - 1 = 0.8 away, just within 0.85, and the box is
    // about 1.58 away.
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 1}, 0.85f, buffer, 4), 1);
    EXPECT_EQ(buffer[0], &capsule);
}

// --- Bodies -------------------------------------------------------------------------------------

TEST(PhysicsBodies, EachForceModeChangesTheVelocityAsDocumentedOverOneStep) {
    struct Case {
        ForceMode mode;
        glm::vec3 atOnce, afterStep;  // for a push of (4, 0, 0) on a body of mass 2
    };
    // Force divides by the mass and is spread over the step: 4 / 2 * 0.02 = 0.04. Acceleration
    // leaves out the mass, which gives 0.08. Impulse divides by the mass but acts at once, giving
    // 2, and VelocityChange adds the full 4.
    const Case cases[] = {
        {ForceMode::Force, {0, 0, 0}, {4.0f / 2 * kStep, 0, 0}},
        {ForceMode::Acceleration, {0, 0, 0}, {4.0f * kStep, 0, 0}},
        {ForceMode::Impulse, {2, 0, 0}, {2, 0, 0}},
        {ForceMode::VelocityChange, {4, 0, 0}, {4, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        EngineHarness h;
        Rigidbody& rb = Ball(h, {0, 0, 0});
        rb.useGravity = false;
        rb.mass = 2;
        rb.AddForce({4, 0, 0}, c.mode);
        // Read before a step has run, which separates the modes that act at once from those that
        // wait for the step.
        const glm::vec3 v0 = rb.Velocity();
        Steps(1);
        const glm::vec3 v1 = rb.Velocity();
        // A second step with no new push shows that the stored force was used up by the first.
        Steps(1);
        EXPECT_NEAR(glm::length(v0 - c.atOnce), 0, 1e-5f);
        EXPECT_NEAR(glm::length(v1 - c.afterStep), 0, 1e-5f);
        EXPECT_NEAR(glm::length(rb.Velocity() - v1), 0, 1e-6f) << "a force acts for one step only";
    }
}

TEST(PhysicsBodies, TorquesFollowTheSameModes) {
    EngineHarness h;
    Rigidbody& rb = Ball(h, {0, 0, 0}, 0.5f);
    rb.useGravity = false;
    // Without this the damping would take a little off the spin in the step and blur the
    // comparison.
    rb.angularDrag = 0;
    rb.AddTorque({0, 3, 0}, ForceMode::VelocityChange);
    EXPECT_NEAR(rb.AngularVelocity().y, 3, 1e-5f);
    rb.SetAngularVelocity({0, 0, 0});
    rb.AddTorque({0, 3, 0}, ForceMode::Acceleration);
    Steps(1);
    // The acceleration acts for one step: 3 * 0.02 = 0.06 radians per second.
    EXPECT_NEAR(rb.AngularVelocity().y, 3 * kStep, 1e-4f);
    // A solid sphere of mass 1 and radius 0.5: inertia 0.1, so an impulse of 0.1 gives 1 rad/s.
    rb.SetAngularVelocity({0, 0, 0});
    rb.AddTorque({0, 0.1f, 0}, ForceMode::Impulse);
    EXPECT_NEAR(rb.AngularVelocity().y, 1, 1e-4f);
}

TEST(PhysicsBodies, DragScalesTheVelocityEachStep) {
    EngineHarness h;
    Rigidbody& rb = Ball(h, {0, 0, 0});
    rb.useGravity = false;
    rb.drag = 5;
    rb.SetVelocity({1, 0, 0});
    Steps(1);
    // Drag multiplies the velocity by 1 - 5 * 0.02 = 0.9. Exponential decay would give about
    // 0.905, which the tolerance is tight enough to reject.
    EXPECT_NEAR(rb.Velocity().x, 1 - 5 * kStep, 1e-5f);
}

TEST_F(EngineTest, AKinematicBodyDoesNotMoveUnderASetVelocityNorUnderForces) {
    Rigidbody& rb = Ball(harness, {1, 2, 3});
    rb.isKinematic = true;
    rb.SetVelocity({5, 0, 0});
    rb.AddForce({0, 100, 0}, ForceMode::Impulse);
    harness.Seconds(0.5);
    // Compared exactly: a kinematic body may not drift even by a rounding error.
    EXPECT_EQ(rb.GetTransform().Position(), glm::vec3(1, 2, 3));
    // Made dynamic again, it falls.
    rb.isKinematic = false;
    // The velocity set while it was kinematic is cleared, so what follows is a plain fall of about
    // 1.2 m from y = 2.
    rb.SetVelocity({0, 0, 0});
    harness.Seconds(0.5);
    EXPECT_LT(rb.GetTransform().Position().y, 1.0f);
}

TEST_F(EngineTest, AKinematicBodyMovedByGameCodePushesABallAside) {
    Ground(harness);
    Rigidbody& ball = Ball(harness, {0, 0.25f, 0});
    Rigidbody& pusher = Ball(harness, {-2, 0.5f, 0}, 0.5f, "Pusher");
    pusher.isKinematic = true;
    for (int i = 0; i < 60; ++i) {
        // Sixty moves of 0.05 take the pusher 3 m, from x = -2 to 1, through the place where the
        // ball lies. It is moved by its transform alone, and the physics has to turn that into a
        // push.
        pusher.GetTransform().Translate({0.05f, 0, 0});
        harness.Frames(1);
    }
    EXPECT_GT(ball.GetTransform().Position().x, 0.5f);
}

TEST_F(EngineTest, ATransformMovedByGameCodeTeleportsTheBodyAndKeepsItsVelocity) {
    Rigidbody& rb = Ball(harness, {0, 0, 0});
    rb.useGravity = false;
    rb.SetVelocity({1, 0, 0});
    harness.Seconds(0.5);
    rb.GetTransform().SetPosition({10, 0, 0});
    harness.Seconds(0.5);
    // The first half second's travel is dropped by the jump and the second half adds 0.5 to the
    // new place. The jump itself must not be read as a huge velocity.
    EXPECT_NEAR(rb.GetTransform().Position().x, 10.5f, 0.05f);
    EXPECT_NEAR(rb.Velocity().x, 1, 1e-5f);
}

TEST_F(EngineTest, GravityIsReadableAndBodiesFallUnderIt) {
    EXPECT_EQ(Physics::Gravity(), glm::vec3(0, -9.81f, 0));
    Rigidbody& rb = Ball(harness, {0, 100, 0});
    Rigidbody& floating = Ball(harness, {5, 100, 0}, 0.25f, "Floating");
    floating.useGravity = false;
    Steps(50);  // one second
    // Stepwise integration lands within half a step's fall of g t^2 / 2.
    EXPECT_NEAR(rb.GetTransform().Position().y, 100 - 0.5f * 9.81f, 0.11f);
    // The velocity has no such stepping error: fifty equal additions of g * 0.02 make g, hence the
    // tighter tolerance.
    EXPECT_NEAR(rb.Velocity().y, -9.81f, 1e-3f);
    EXPECT_EQ(floating.GetTransform().Position().y, 100);
    Physics::SetGravity({0, -1, 0});
    EXPECT_EQ(Physics::Gravity(), glm::vec3(0, -1, 0));
    Steps(50);
    // The new gravity adds to the speed already gained: -9.81 - 1 = -10.81.
    EXPECT_NEAR(rb.Velocity().y, -10.81f, 1e-3f);
}

TEST_F(EngineTest, AThrowComputedForAReachTimePassesThroughItsTarget) {
    // The ballistic throw of the kick: from below, reaching q after T under world gravity.
    const glm::vec3 p{0, 0.3f, -6}, q{1, 2, 0};
    const float T = 0.7f, g = Physics::Gravity().y;
    auto& target = Box(harness, "Target", q, {0.3f, 0.3f, 0.3f}, true);
    Probe(harness, target, "target");
    Rigidbody& ball = Ball(harness, p, 0.11f);
    // Sideways speed is distance over time; upwards, the fall during T has to be made up as well.
    // With g negative the y part is (1.7 + 2.40) / 0.7, about 5.86, so the ball rises 1.7 net in
    // 0.7 s.
    ball.SetVelocity({(q.x - p.x) / T, ((q.y - p.y) + g * -0.5f * T * T) / T, (q.z - p.z) / T});
    float closest = 1e9f;
    // The target is reached after 35 steps; going on to 50 lets the ball leave it, so the exit is
    // recorded too.
    for (int i = 0; i < 50; ++i) {
        Steps(1);
        closest = std::min(closest, glm::length(ball.GetTransform().Position() - q));
    }
    // Stepwise integration errs by at most half a step of fall speed: g T dt / 2 = 0.07.
    EXPECT_LT(closest, 0.075f);
    EXPECT_EQ(harness.journal.Lines(),
              (std::vector<std::string>{"target.enter Ball", "target.exit Ball"}));
}

TEST_F(EngineTest, ABallBouncesOnTheGroundAndRollsWithFriction) {
    Ground(harness);
    Rigidbody& ball = Ball(harness, {0, 2, 0});
    ball.GetGameObject().GetComponent<SphereCollider>()->bounciness = 0.6f;
    float lowest = 9, peakAfterBounce = 0;
    bool bounced = false;
    for (int i = 0; i < 90; ++i) {
        harness.Frames(1);
        const float y = ball.GetTransform().Position().y;
        // The first upward speed marks the bounce. Frames before it count towards the lowest point
        // and those from it on towards the peak, so the starting height is not mistaken for a
        // rebound.
        if (!bounced && ball.Velocity().y > 0) bounced = true;
        if (!bounced) lowest = std::min(lowest, y);
        if (bounced) peakAfterBounce = std::max(peakAfterBounce, y);
    }
    EXPECT_TRUE(bounced);
    // Discrete detection lets it dip by up to one step's travel at impact, never through.
    EXPECT_GT(lowest, 0.125f);
    EXPECT_GT(peakAfterBounce, 0.75f) << "restitution 0.6 from 2 m lifts it to about 0.88";

    // Thrown sliding along the ground, friction makes it roll: spin matches speed.
    Rigidbody& roller = Ball(harness, {0, 0.25f, 5}, 0.25f, "Roller");
    roller.SetVelocity({3, 0, 0});
    harness.Seconds(1.5);
    const glm::vec3 v = roller.Velocity();
    // A solid ball that starts sliding without spin ends up rolling at 5/7 of its speed, here
    // about 2.14, which lies inside these bounds.
    EXPECT_LT(v.x, 2.5f);
    EXPECT_GT(v.x, 1.5f);
    // Rolling without slipping means spin = speed / radius, about 8.6 radians per second here.
    // Moving towards +x turns the ball about -z, hence the sign.
    EXPECT_NEAR(roller.AngularVelocity().z, -v.x / 0.25f, 0.1f * v.x / 0.25f);
    // The dot product with the identity rotation is the cosine of half the turning angle, so a
    // value near 1 or -1 would mean that the ball looks unturned.
    EXPECT_LT(std::abs(glm::dot(roller.GetTransform().Rotation(), glm::quat(1, 0, 0, 0))), 0.999f)
        << "its transform turns as it rolls";
}

TEST_F(EngineTest, ContinuousDetectionKeepsAFastSmallBallFromPassingAThinWall) {
    Box(harness, "Wall", {0, 0, 0}, {4, 4, 0.05f});
    Rigidbody& ball = Ball(harness, {0, 0, -1}, 0.05f);
    ball.useGravity = false;
    // In one step the ball moves 0.3, while the wall and the ball's diameter together measure
    // 0.15, so it could be before the wall in one step and behind it in the next.
    ball.collisionDetectionMode = engine::CollisionDetectionMode::Continuous;
    ball.SetVelocity({0, 0, 15});
    harness.Seconds(0.5);
    EXPECT_LT(ball.GetTransform().Position().z, 0.0f);
}

TEST_F(EngineTest, CollidersOnAChildMoveWithTheParentsBody) {
    GameObject& go = Object(harness, "Cart", {0, 3, 0});
    auto& rb = go.AddComponent<Rigidbody>();
    rb.useGravity = false;
    GameObject& child = go.CreateChild("Bumper");
    child.GetTransform().SetLocalPosition({1, 0, 0});
    auto& bumper = child.AddComponent<BoxCollider>();
    bumper.size = {0.5f, 0.5f, 0.5f};
    harness.Frames(1);
    // The child has no rigidbody of its own, so its collider belongs to the nearest one above it.
    EXPECT_EQ(bumper.AttachedRigidbody(), &rb);
    rb.SetVelocity({0, 0, 2});
    harness.Seconds(1);
    RaycastHit hit;
    // After a second at speed 2 the bumper should be at (1, 3, 2). The ray comes straight down on
    // that spot, so it tests the collider's pose in the physics world as well as the transform.
    ASSERT_TRUE(Physics::Raycast({{1, 10, 2}, {0, -1, 0}}, hit));
    EXPECT_EQ(hit.collider.Get(), &bumper);
    EXPECT_NEAR(child.GetTransform().Position().z, 2, 0.05f);
}

TEST_F(EngineTest, AColliderUnderATurnedScaledParentSitsWhereItsTransformSays) {
    GameObject& parent = Object(harness, "Board", {5, 0, 0});
    parent.GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    parent.GetTransform().SetLocalScale({2, 1, 1});
    GameObject& child = parent.CreateChild("Tile");
    child.GetTransform().SetLocalPosition({1, 0, 0});
    auto& tile = child.AddComponent<BoxCollider>();
    // The parent's scale doubles the child's offset to 2, and the quarter turn about y takes local
    // +x to world -z.
    const glm::vec3 at = child.GetTransform().Position();  // (5, 0, -2)
    // The parent's x scale stretches the unit box along its local x, which now runs along world z.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({at + glm::vec3(0, 5, 0), {0, -1, 0}}, hit));
    EXPECT_EQ(hit.collider.Get(), &tile);
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f);
    // Scaled to 2, the tile reaches 1 to either side along z but only 0.5 along x. The same offset
    // of 0.9 therefore hits in one direction and misses in the other.
    EXPECT_TRUE(Physics::Raycast({at + glm::vec3(0, 5, 0.9f), {0, -1, 0}}, hit));
    EXPECT_FALSE(Physics::Raycast({at + glm::vec3(0.9f, 5, 0), {0, -1, 0}}, hit));
}

// --- Determinism and time -----------------------------------------------------------------------

struct ThrowRun {
    std::vector<glm::vec3> path;
    std::vector<std::string> contacts;
};

ThrowRun ThrowOnce() {
    EngineHarness h;
    Ground(h);
    for (int i = 0; i < 9; ++i) {
        const int row = i / 3, column = i % 3;
        Box(h, Numbered("Tile", i), {static_cast<float>(column) - 1.0f, 1, static_cast<float>(row)},
            {0.9f, 0.1f, 0.9f}, true);
    }
    Rigidbody& ball = Ball(h, {0, 0.3f, -4}, 0.15f);
    ball.GetGameObject().GetComponent<SphereCollider>()->bounciness = 0.4f;
    Probe(h, ball, "ball");
    ball.SetVelocity({1.2f, 6, 5});
    ThrowRun run;
    for (int i = 0; i < 180; ++i) {
        h.Frames(1);
        run.path.push_back(ball.GetTransform().Position());
    }
    run.contacts = h.journal.Lines();
    return run;
}

TEST(PhysicsDeterminism, TwoRunsWithTheSameInputsGiveTheSameTrajectories) {
    const ThrowRun a = ThrowOnce();
    const ThrowRun b = ThrowOnce();
    // The positions are compared for exact equality, with no tolerance, so any dependence on real
    // time or on memory order would show up.
    EXPECT_EQ(a.path, b.path);
    EXPECT_EQ(a.contacts, b.contacts);
    // Two empty lists would also be equal, so this makes sure that the throw did meet tiles.
    EXPECT_FALSE(a.contacts.empty());
}

TEST(PhysicsTime, AStoppedClockStopsPhysicsAndSlowMotionFollowsTheSamePath) {
    auto fall = [](float scale, double gameSeconds, bool stopFirst) {
        EngineHarness h;
        Rigidbody& rb = Ball(h, {0, 50, 0});
        rb.SetVelocity({2, 0, 0});
        if (stopFirst) {
            engine::Time::SetTimeScale(0);
            // While the clock stands, this second must pass without a step, in spite of the
            // sideways speed and gravity.
            h.Seconds(1);
            EXPECT_EQ(rb.GetTransform().Position(), glm::vec3(0, 50, 0));
        }
        engine::Time::SetTimeScale(scale);
        // The step shrinks along with the time scale, so the number of steps per real second stays
        // the same. At 0.05 a step is 0.001 s of game time.
        engine::Time::SetFixedDeltaTime(scale * 0.02f);
        // The harness counts real seconds, so one game second at scale 0.05 takes 1 / 0.05 = 20 of
        // them.
        h.Seconds(gameSeconds / scale);
        return rb.GetTransform().Position();
    };
    // The result is not needed: this call is made for the check inside the lambda that a stopped
    // clock holds the ball still.
    fall(1, 1, true);
    // One second of game time in slow motion, in steps 20 times finer: on the free-fall path.
    const glm::vec3 slow = fall(0.05f, 1, false);
    // With steps of 0.001 s the integration error is about 9.81 * 0.001 / 2 = 0.005, so a much
    // tighter bound is possible than at the usual step.
    EXPECT_NEAR(slow.y, 50 - 0.5f * 9.81f, 0.03f);
    EXPECT_NEAR(slow.x, 2, 0.01f);
}

// --- Scenes and layers --------------------------------------------------------------------------

TEST_F(EngineTest, CollidersOfAnUnloadedSceneLeaveTheWorldAndPersistentOnesStay) {
    harness.LoadScene("First", [](engine::Scene& s) {
        s.CreateObject("Wall").AddComponent<BoxCollider>();
        GameObject& keeper = s.CreateObject("Keeper");
        keeper.GetTransform().SetPosition({0, 0, 5});
        keeper.AddComponent<SphereCollider>();
        keeper.AddComponent<Rigidbody>().useGravity = false;
        // Marked while its scene is being built, so the object outlives the change of scene below
        // together with its body and collider.
        keeper.MarkPersistent();
    });
    PhysicsWorld& world = PhysicsWorld::Current();
    EXPECT_EQ(world.ColliderCount(), 2u);
    // Loading an empty scene removes the first one's wall. Going from two colliders to one also
    // shows that the keeper was neither dropped nor added twice.
    harness.LoadScene("Second", [](engine::Scene&) {});
    EXPECT_EQ(world.ColliderCount(), 1u);
    EXPECT_EQ(world.BodyCount(), 1u);
    RaycastHit hit;
    // The ray passes the origin, where the wall stood, before it gets to the keeper at z = 5. A
    // collider left behind would be hit first.
    ASSERT_TRUE(Physics::Raycast({{0, 0, -5}, {0, 0, 1}}, hit));
    EXPECT_EQ(hit.GetGameObject()->Name, "Keeper");
}

TEST(PhysicsLayers, NamesAndMasks) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("Ball"), 2);
    EXPECT_EQ(LayerMask::NameToLayer("NoSuchLayer"), -1);
    // Each name sets the bit of its layer number, so layers 1 and 3 give 2 + 8 = 10. An unknown
    // name adds nothing; its -1 must not be used as a shift.
    EXPECT_EQ(LayerMask::GetMask({"Ground", "Board", "NoSuchLayer"}).value, (1u << 1) | (1u << 3));
    EXPECT_EQ(LayerMask::LayerToName(4), "Units");
    // Reading a layer out of range gives an empty name, whereas naming one throws, as the check
    // with 32 below shows.
    EXPECT_EQ(LayerMask::LayerToName(40), "");
    LayerMask::SetLayerName(20, "Goal");
    EXPECT_EQ(LayerMask::NameToLayer("Goal"), 20);
    // An empty name frees the layer, so looking up the old name fails again.
    LayerMask::SetLayerName(20, "");
    EXPECT_EQ(LayerMask::NameToLayer("Goal"), -1);
    EXPECT_THROW(LayerMask::SetLayerName(32, "Beyond"), std::out_of_range);
    EXPECT_TRUE(LayerMask::Everything().Contains(31));
    EXPECT_FALSE(LayerMask::Nothing().Contains(0));
}

}  // namespace
