/*
 * Exercises body wrappers that are driven by events, and the launch calculation behind them. An
 * event is addressed by body type, reaches the enabled wrapper of that type and acts on the engine
 * body the wrapper points to through rb, which has to be assigned first. Launches take two paths:
 * a higher target is reached after a given time with a velocity set at once, while a lower or
 * level one gets a push that a physics step turns into velocity. The remaining tests cover
 * disabled wrappers, a missing body, an unknown event and unusable reach times.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/core/time.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "support/engine_fixture.h"
#include "toolkit/physics/projectile_extensions.h"
#include "toolkit/physics/rigidbody.h"

namespace {

// Two body types on separate channels; the first counts what reaches its virtual operations.
class BallBody : public MzRigidbody<BallBody> {
  public:
    int resets = 0;
    using MzRigidbody::GetVelocity;

  protected:
    // Counts the call and then forwards to the base, so the velocity is still cleared and a test
    // can check both the route and the effect.
    void ResetVelocity() override {
        ++resets;
        MzRigidbody::ResetVelocity();
    }
};
// Passing the class itself as the template argument gives it a channel of its own, even though it
// adds no code.
class CrateBody : public MzRigidbody<CrateBody> {};

class RigidbodyTest : public mztest::EngineTest {
  protected:
    // Creates an object with an engine body and a wrapper of type B, then links the two. The body
    // is owned by the object; the wrapper only holds its address.
    template <class B>
    B& AddBody(const char* name, glm::vec3 position, bool kinematic = false) {
        auto& go = harness.CreateObject(name);
        go.GetTransform().SetPosition(position);
        auto& body = go.AddComponent<engine::Rigidbody>();
        body.isKinematic = kinematic;
        auto& wrapper = go.AddComponent<B>();
        wrapper.rb = &body;
        return wrapper;
    }
    engine::Transform& AddTarget(glm::vec3 position) {
        auto& go = harness.CreateObject("Target");
        go.GetTransform().SetPosition(position);
        return go.GetTransform();
    }
};

TEST_F(RigidbodyTest, EventsReachOnlyTheirOwnBodyType) {
    auto& ball = AddBody<BallBody>("Ball", {0, 0, 0});
    auto& crate = AddBody<CrateBody>("Crate", {5, 0, 0});
    // Gravity is off on both bodies so that the frame below adds no velocity and the crate can be
    // compared with exactly zero.
    ball.rb->useGravity = false;
    crate.rb->useGravity = false;
    harness.Frames(1);

    // VelocityChange ignores mass, so the 4 arrives unchanged as velocity, and it can be read
    // without running a frame.
    MzRigidBodyEvent<BallBody>::AddForce({0, 0, 4}, engine::ForceMode::VelocityChange);
    EXPECT_NEAR(ball.rb->Velocity().z, 4.0f, 1e-5f);
    EXPECT_EQ(crate.rb->Velocity(), glm::vec3(0.0f));

    MzRigidBodyEvent<CrateBody>::SetKinematic(true);
    EXPECT_TRUE(crate.rb->isKinematic);
    EXPECT_FALSE(ball.rb->isKinematic);

    // The handler goes through the virtual operations.
    MzRigidBodyEvent<BallBody>::ResetVelocity();
    EXPECT_EQ(ball.resets, 1);
    EXPECT_EQ(ball.rb->Velocity(), glm::vec3(0.0f));
}

TEST_F(RigidbodyTest, DisabledBodyIgnoresItsChannel) {
    auto& ball = AddBody<BallBody>("Ball", {0, 0, 0});
    harness.Frames(1);
    // The wrapper is disabled, not the engine body, so the unchanged flag shows that the wrapper
    // no longer acts on its channel.
    ball.SetEnabled(false);
    MzRigidBodyEvent<BallBody>::SetKinematic(true);
    EXPECT_FALSE(ball.rb->isKinematic);
}

TEST_F(RigidbodyTest, UnknownEventIsOutOfRange) {
    auto& ball = AddBody<BallBody>("Ball", {0, 0, 0});
    MzRigidBodyEvent<BallBody> e;
    e.Event = static_cast<MzRigidBodyEvents>(9);
    // The handler is called directly, not through the channel, so the exception is observed right
    // where it leaves the handler.
    EXPECT_THROW(ball.OnMzEvent(e), std::out_of_range);
}

TEST_F(RigidbodyTest, MissingBodyWritesAnErrorInsteadOfFailing) {
    auto& go = harness.CreateObject("Ball");
    auto& ball = go.AddComponent<BallBody>();
    auto& target = AddTarget({0, 2, 0});
    harness.Frames(1);
    // rb was never assigned. The launch, the kinematic switch and the velocity query each write
    // one error, which gives the three counted below, and the query falls back to zero.
    MzRigidBodyEvent<BallBody>::LaunchProjectile(&target, 0.7f);
    MzRigidBodyEvent<BallBody>::SetKinematic(true);
    EXPECT_EQ(ball.GetVelocity(), glm::vec3(0.0f));
    EXPECT_EQ(harness.Errors().size(), 3u);
}

TEST_F(RigidbodyTest, UpwardLaunchSetsTheBallisticVelocity) {
    for (float h : {0.5f, 2.0f, 7.25f}) {
        SCOPED_TRACE(h);
        // A new harness for each height keeps the bodies and targets of earlier passes out of the
        // scene.
        mztest::EngineHarness local;
        auto& go = local.CreateObject("Ball");
        go.GetTransform().SetPosition({1, 0, 2});
        auto& body = go.AddComponent<engine::Rigidbody>();
        auto& targetGo = local.CreateObject("Target");
        targetGo.GetTransform().SetPosition({4, h, -5});
        local.Frames(1);
        // Calls the calculation on the engine body itself, with no wrapper or event in between,
        // and reads the velocity before another frame can let gravity change it.
        MzProjectileExtensions::LaunchProjectile(body, targetGo.GetTransform(), 0.7f);
        const glm::vec3 v = body.Velocity();
        EXPECT_NEAR(v.x, 3.0f / 0.7f, 1e-4f);
        // The vertical speed is h / t + g * t / 2. With t = 0.7 and g = 9.81 the second term is
        // 3.4335, so h = 2 needs about 2.857 + 3.4335 = 6.29. The horizontal parts are plain
        // distance over time: 4 - 1 = 3 along x and -5 - 2 = -7 along z.
        EXPECT_NEAR(v.y, h / 0.7f + 3.4335f, 1e-4f);
        EXPECT_NEAR(v.z, -7.0f / 0.7f, 1e-4f);
    }
}

TEST_F(RigidbodyTest, UpwardLaunchLeavesTheKinematicFlag) {
    auto& ball = AddBody<BallBody>("Ball", {0, 0, 0}, true);
    auto& target = AddTarget({0, 3, 4});
    harness.Frames(1);
    MzRigidBodyEvent<BallBody>::LaunchProjectile(&target, 0.7f);
    // The upward path does not touch the flag, unlike the downward path, which clears it.
    EXPECT_TRUE(ball.rb->isKinematic);
    harness.Seconds(0.5);
    EXPECT_EQ(ball.GetTransform().Position(), glm::vec3(0.0f));  // a kinematic body stays put
}

// Smallest distance between the target and the path the body takes over `seconds` (straight
// between the positions of successive frames).
float ClosestApproach(mztest::EngineHarness& h, engine::Transform& body, const glm::vec3& target,
                      double seconds) {
    float best = glm::length(body.Position() - target);
    const double end = engine::Time::TimeSinceStart() + seconds;
    // The loop runs on engine time, which the frames inside it advance.
    while (engine::Time::TimeSinceStart() < end) {
        const glm::vec3 a = body.Position();
        h.Frames(1);
        const glm::vec3 b = body.Position();
        const glm::vec3 ab = b - a;
        const float len2 = glm::dot(ab, ab);
        // Projects the target onto this frame's segment and clamps the result to its ends. Moving
        // from (0, 0, 0) to (0, 0, 2) past a target at (1, 0, 0.5) gives t = 1 / 4, the point (0,
        // 0, 0.5) and a distance of 1. If the body did not move, len2 is 0 and t stays 0, which
        // avoids a division by zero.
        const float t = len2 > 0 ? glm::clamp(glm::dot(target - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
        best = std::min(best, glm::length(a + ab * t - target));
    }
    return best;
}

TEST_F(RigidbodyTest, LaunchedBodyPassesThroughTheTargetInTheWorld) {
    // Up onto a higher target after the reach time, and down onto a lower one.
    struct Case {
        glm::vec3 start, target;
    };
    const Case cases[] = {
        {{0, 0.2f, -6}, {1.5f, 1.2f, 4}},
        {{0, 3.0f, 5}, {-2.0f, 0.5f, -3}},
    };
    for (const Case& c : cases) {
        mztest::EngineHarness local;
        auto& go = local.CreateObject("Ball");
        go.GetTransform().SetPosition(c.start);
        auto& body = go.AddComponent<engine::Rigidbody>();
        auto& ball = go.AddComponent<BallBody>();
        ball.rb = &body;
        auto& targetGo = local.CreateObject("Target");
        targetGo.GetTransform().SetPosition(c.target);
        local.Frames(1);
        MzRigidBodyEvent<BallBody>::LaunchProjectile(&targetGo.GetTransform(), 0.7f);
        // 1.5 seconds cover both flights: the rise is due after 0.7 s, and the fall of 2.5 units
        // takes about sqrt(5 / 9.81) = 0.71 s. The tolerance leaves room for the stepping of the
        // simulation.
        EXPECT_LT(ClosestApproach(local, go.GetTransform(), c.target, 1.5), 0.12f);
    }
}

TEST_F(RigidbodyTest, DownwardLaunchPushesOverOneStepAndFreesAKinematicBody) {
    auto& ball = AddBody<BallBody>("Ball", {0, 5, 0}, true);
    ball.GetGameObject().AddComponent<engine::SphereCollider>().radius = 0.2f;
    auto& target = AddTarget({3, 0.1f, 4});
    harness.Frames(1);
    MzRigidBodyEvent<BallBody>::LaunchProjectile(&target, 0.7f);
    // The flag has to be cleared for the push to work, because a kinematic body does not respond
    // to forces.
    EXPECT_FALSE(ball.rb->isKinematic);
    // Within one physics step the horizontal velocity becomes the distance over the fall time.
    const float t = std::sqrt(4.9f * 2.0f / 9.81f);
    // The push becomes velocity only when physics steps, so frames must run before the velocity is
    // read.
    harness.Frames(3);
    EXPECT_NEAR(ball.rb->Velocity().x, 3.0f / t, 0.02f);
    EXPECT_NEAR(ball.rb->Velocity().z, 4.0f / t, 0.02f);
    EXPECT_GT(glm::length(ball.rb->AngularVelocity()), 0.0f);  // the spin torque
}

TEST_F(RigidbodyTest, LevelTargetTakesTheDownwardPathWithoutAnInfinitePush) {
    auto& ball = AddBody<BallBody>("Ball", {0, 1, 0}, true);
    // Both heights are 1, so the fall time is sqrt(0) = 0 and dividing the distance of 3 by it
    // would give infinity. The cleared flag shows that the downward path was taken, and the
    // velocity and position must stay finite.
    auto& target = AddTarget({3, 1, 0});
    harness.Frames(1);
    MzRigidBodyEvent<BallBody>::LaunchProjectile(&target, 0.7f);
    EXPECT_FALSE(ball.rb->isKinematic);
    harness.Frames(3);
    const glm::vec3 v = ball.rb->Velocity();
    EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
    EXPECT_TRUE(std::isfinite(ball.GetTransform().Position().x));
}

TEST_F(RigidbodyTest, NonPositiveReachTimeLeavesTheBody) {
    auto& ball = AddBody<BallBody>("Ball", {0, 0, 0});
    ball.rb->useGravity = false;
    auto& target = AddTarget({0, 3, 4});
    harness.Frames(1);
    // A reach time of zero cannot be divided by and a negative one has no meaning as a duration.
    // Both are refused with one error each, and the velocity stays as it was.
    for (float reach : {0.0f, -1.0f}) {
        MzRigidBodyEvent<BallBody>::LaunchProjectile(&target, reach);
        EXPECT_EQ(ball.rb->Velocity(), glm::vec3(0.0f));
    }
    EXPECT_EQ(harness.Errors().size(), 2u);
}

}  // namespace
