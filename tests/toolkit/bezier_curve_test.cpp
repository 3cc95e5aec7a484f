/*
 * Tests a component that moves an object along a Bezier curve, started and stopped by direct calls
 * or by events that name the object. The fixture builds a ball with a body, a collider and its
 * handler, plus four points that form an arch. The tests cover the starting velocity, the path
 * without physics, the hand-over of velocity to the body at the end or on a stop, and the
 * filtering of events. Several read the curve's velocity or timer just before a step that resets
 * them, so the order of those lines matters.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "framework/register_event.h"
#include "platform/core/time.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "support/engine_fixture.h"
#include "toolkit/movement/bezier_curve.h"
#include "toolkit/physics/collider_handler.h"
#include "util/utilities.h"

namespace {

using Ref = engine::Ref<engine::Transform>;

// Notes each collider event together with the body's velocity at that moment.
class ColliderEventLog : public engine::Component,
                         public Mazlo::Tools::Events::IMzEventListener<ColliderHandlerEvent> {
  public:
    engine::Rigidbody* body = nullptr;
    std::vector<std::pair<ColliderHandlerEvent, glm::vec3>> events;
    void OnMzEvent(ColliderHandlerEvent e) override {
        // Storing the velocity with the event lets a test tell whether the body had already been
        // given its new velocity when the event was sent. Without a body, zero is stored.
        events.emplace_back(e, body ? body->Velocity() : glm::vec3(0.0f));
    }

  protected:
    void OnEnable() override {
        // Listening follows the enabled state, so the component is unregistered again when it is
        // disabled.
        Mazlo::Tools::Events::MzEventStartListening<ColliderHandlerEvent>(this);
    }
    void OnDisable() override {
        Mazlo::Tools::Events::MzEventStopListening<ColliderHandlerEvent>(this);
    }
};

// Holds a ball in the state before a throw: kinematic body, no gravity, and a disabled trigger
// collider. The tests check that the end of a travel turns these settings round.
class BezierCurveTest : public mztest::EngineTest {
  protected:
    void SetUp() override {
        ball = &harness.CreateObject("Ball");
        body = &ball->AddComponent<engine::Rigidbody>();
        body->isKinematic = true;
        body->useGravity = false;
        collider = &ball->AddComponent<engine::BoxCollider>();
        collider->isTrigger = true;
        collider->SetEnabled(false);
        auto& handler = ball->AddComponent<MzColliderHandler>();
        handler.collider = collider;
        curve = &ball->AddComponent<MzBezierCurve>();
        curve->rigidBody = body;
        // With the control points the path is an arch in the plane x = 0: straight up from the
        // origin towards y 3, across to z 9, and down to the end.
        start = &Point("Start", {0, 0, 0});
        end = &Point("End", {0, 0, 9});
        controls = {&Point("C1", {0, 3, 0}), &Point("C2", {0, 3, 9})};
        // This frame runs before each test body, so frame counts inside the tests start after it.
        harness.Frames(1);
    }
    engine::Transform& Point(const char* name, glm::vec3 p) {
        auto& go = harness.CreateObject(name);
        go.GetTransform().SetPosition(p);
        return go.GetTransform();
    }

    engine::GameObject* ball = nullptr;
    engine::Rigidbody* body = nullptr;
    engine::BoxCollider* collider = nullptr;
    MzBezierCurve* curve = nullptr;
    engine::Transform* start = nullptr;
    engine::Transform* end = nullptr;
    std::vector<Ref> controls;
};

TEST_F(BezierCurveTest, InitialVelocityFollowsTheFirstLeg) {
    // The first leg goes 3 units straight up from the start, and the velocity must be 10 in that
    // direction.
    BezierCurveEvent::Setup(ball, start, end, controls);
    EXPECT_TRUE(curve->Travelling());
    EXPECT_EQ(curve->Velocity(), glm::vec3(0, 10, 0));
    // The positions are the start, the control points in their order, then the end, so index 2 is
    // C2.
    ASSERT_EQ(curve->Positions().size(), 4u);
    EXPECT_EQ(curve->Positions()[2], glm::vec3(0, 3, 9));

    // A first control point on the start gives no direction and no velocity.
    curve->SetupBezier(start, end, {start, controls[1]});
    EXPECT_EQ(curve->Velocity(), glm::vec3(0.0f));
}

TEST_F(BezierCurveTest, WithoutPhysicsTheObjectStaysOnTheCurve) {
    curve->usePhysics = false;
    curve->SetupBezier(start, end, controls);
    // A copy of the points, so the expected path does not depend on what the component does to its
    // own list later.
    const std::vector<glm::vec3> points = curve->Positions();
    int frames = 0;
    // The frame limit turns a travel that never ends into a failed check instead of a hang.
    while (curve->Travelling() && frames < 200) {
        harness.Frames(1);
        ++frames;
        // The frame that ends the travel is counted but not compared, because the timer no longer
        // tells the position on the curve then.
        if (!curve->Travelling()) break;
        const glm::vec3 expected =
            MzUtilities::CalculateBezierPoint(points, curve->Timer() / curve->duration);
        const glm::vec3 actual = ball->GetTransform().Position();
        EXPECT_NEAR(glm::length(actual - expected), 0.0f, 1e-5f);
        // After one frame, t is 1/60 and the height about 9 * t * (1 - t) = 0.15, so the limit of
        // 0.6 catches a jump away from the start.
        if (frames == 1) {
            EXPECT_LT(glm::length(actual - points[0]), 0.6f);
        }
    }
    EXPECT_NEAR(glm::length(ball->GetTransform().Position() - glm::vec3(0, 0, 9)), 0.0f, 1e-4f);
    // One second at 60 frames, plus the frame that ends the travel.
    EXPECT_NEAR(frames, 61, 1);
}

TEST_F(BezierCurveTest, EndOfTravelHandsTheBendingVelocityToTheBody) {
    int completed = 0;
    curve->onCurveComplete.Add(this, "count", [&completed] { ++completed; });
    curve->SetupBezier(start, end, controls);
    glm::vec3 lastVelocity{0.0f};
    while (curve->Travelling()) {
        // Sampled before each frame, because the frame that ends the travel resets the curve's
        // velocity to zero. The last sample is the velocity the body must receive.
        lastVelocity = curve->Velocity();
        harness.Frames(1);
    }
    // Completion is reported once. The limit that follows is 10 - 8.82 = 1.18, which the upward
    // speed only falls below after nearly a full second of a 9.8 pull.
    EXPECT_EQ(completed, 1);
    // The bending term pulled the velocity down from straight up.
    EXPECT_LT(lastVelocity.y, 10.0f - 9.8f * 0.9f);
    // Both settings are the reverse of what the fixture set, so the physics step now moves the
    // body.
    EXPECT_FALSE(body->isKinematic);
    EXPECT_TRUE(body->useGravity);
    EXPECT_NEAR(glm::length(body->Velocity() - lastVelocity), 0.0f, 1e-4f);
    EXPECT_EQ(curve->Velocity(), glm::vec3(0.0f));
    EXPECT_EQ(curve->Timer(), 0.0f);
    // The collider is armed as a solid one.
    EXPECT_TRUE(collider->Enabled());
    EXPECT_FALSE(collider->isTrigger);

    // From here the world's gravity carries the body.
    const float y = ball->GetTransform().Position().y;
    const float vy = body->Velocity().y;
    // Half a second of gravity takes about 4.9 off the vertical speed, so the limit of 4 leaves
    // some slack. The height is compared with where the body would be at constant speed.
    harness.Seconds(0.5);
    EXPECT_LT(body->Velocity().y, vy - 4.0f);
    EXPECT_LT(ball->GetTransform().Position().y, y + vy * 0.5f);
}

TEST_F(BezierCurveTest, StopBouncesBackAndDisarmsTheTriggerAfterwards) {
    // Created before the setup, so the single event expected later also shows that the setup and
    // the five frames send none.
    auto& log = harness.CreateObject("Log").AddComponent<ColliderEventLog>();
    log.body = body;
    int interrupted = 0;
    curve->onCurveInterrupted.Add(this, "count", [&interrupted] { ++interrupted; });
    curve->SetupBezier(start, end, controls);
    harness.Frames(5);
    // Must be read before the stop. The body gets the exact opposite, so the sum of both
    // velocities is checked against zero.
    const glm::vec3 v = curve->Velocity();
    BezierCurveEvent::Stop(ball);
    EXPECT_EQ(interrupted, 1);
    EXPECT_FALSE(curve->Travelling());
    EXPECT_NEAR(glm::length(body->Velocity() + v), 0.0f, 1e-4f);
    ASSERT_EQ(log.events.size(), 1u);
    // The event names the ball and asks for the trigger to be disabled; the collider's cleared
    // flag at the end shows that the request was carried out.
    EXPECT_EQ(log.events[0].first.obj.Get(), ball);
    EXPECT_EQ(log.events[0].first.eventType, ColliderHandlerEventType::DisableTrigger);
    EXPECT_NEAR(glm::length(log.events[0].second + v), 0.0f, 1e-4f);  // after the hand-over
    EXPECT_FALSE(collider->isTrigger);
}

TEST_F(BezierCurveTest, StopWhileIdleHandsOverAZeroVelocity) {
    // Starting from a non-zero velocity proves that the stop writes the zero itself. An idle curve
    // has no velocity to reverse, but gravity is still switched on.
    body->SetVelocity({1, 2, 3});
    curve->Stop();
    EXPECT_EQ(body->Velocity(), glm::vec3(0.0f));
    EXPECT_TRUE(body->useGravity);
}

TEST_F(BezierCurveTest, EventsForOtherObjectsAreIgnored) {
    // The ball's curve must compare the event's object with its own: first a setup for the start
    // point must not launch it, then a stop for the end point must not halt it.
    BezierCurveEvent::Setup(&start->GetGameObject(), start, end, controls);
    EXPECT_FALSE(curve->Travelling());
    curve->SetupBezier(start, end, controls);
    BezierCurveEvent::Stop(&end->GetGameObject());
    EXPECT_TRUE(curve->Travelling());
}

TEST_F(BezierCurveTest, NewSetupDuringATravelKeepsTheTimer) {
    curve->SetupBezier(start, end, controls);
    // Ten frames of 1/60 s are about 0.17 s, clear of the 0.1 limit.
    harness.Frames(10);
    const float timer = curve->Timer();
    EXPECT_GT(timer, 0.1f);
    curve->SetupBezier(start, end, controls);
    // The second setup puts the velocity back to its starting value but leaves the timer alone, so
    // the new travel begins with the elapsed time already spent.
    EXPECT_EQ(curve->Timer(), timer);
    EXPECT_EQ(curve->Velocity(), glm::vec3(0, 10, 0));
}

TEST_F(BezierCurveTest, MissingPointsAndUnknownEvents) {
    // A missing end point and a missing control point are both refused before the travel begins,
    // so the curve stays idle.
    EXPECT_THROW(curve->SetupBezier(nullptr, end, controls), std::invalid_argument);
    EXPECT_THROW(curve->SetupBezier(start, end, {controls[0], nullptr}), std::invalid_argument);
    EXPECT_FALSE(curve->Travelling());
    BezierCurveEvent e;
    // The event has to name the ball, since one for another object would be ignored before its
    // type mattered.
    e.obj = ball;
    e.eventType = static_cast<BezierCurveEventType>(2);
    EXPECT_THROW(curve->OnMzEvent(e), std::out_of_range);
}

}  // namespace
