// The camera: perspective projection with its field of view and clip planes, the aspect from the
// screen or a fixed one, screen <-> world conversions, rays through screen points, the main camera.

#include <gtest/gtest.h>

#include <cmath>

#include <glm/glm.hpp>

#include "platform/core/camera.h"
#include "platform/core/screen.h"
#include "support/engine_fixture.h"

namespace {

using engine::Camera;
using engine::Screen;
using mztest::EngineTest;

// Compares by component, so a failure tells which axis is off.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

class CameraTest : public EngineTest {
  protected:
    // The position is set before LookAt, because the direction to the target depends on where the
    // camera stands.
    Camera& MakeCamera(const glm::vec3& position, const glm::vec3& lookAt,
                       const char* name = "Camera") {
        auto& go = harness.CreateObject(name);
        go.GetTransform().SetPosition(position);
        go.GetTransform().LookAt(lookAt);
        return go.AddComponent<Camera>();
    }
};

TEST_F(CameraTest, TheFieldOfViewSpansTheScreenHeightAndTheAspectItsWidth) {
    // Headless screen: 540 x 960, portrait.
    Camera& cam = MakeCamera({0, 0, 0}, {0, 0, 1});
    EXPECT_FLOAT_EQ(cam.Aspect(), 540.0f / 960.0f);
    for (const float fov : {30.0f, 60.0f, 90.0f}) {
        SCOPED_TRACE(fov);
        cam.fieldOfView = fov;
        const float d = 7;
        // Half the height seen at depth d. At 90 degrees and d = 7 the tangent is 1, so a point 7
        // units up must land on the top edge, y = 960.
        const float half = d * std::tan(glm::radians(fov) / 2);
        ExpectNear(cam.WorldToScreenPoint({0, 0, d}), {270, 480, d});
        ExpectNear(cam.WorldToScreenPoint({0, half, d}), {270, 960, d});
        // Screen coordinates start at the bottom left with y pointing up, so the right and lower
        // limits of the view land on (540, 0). The third component hands the depth back.
        ExpectNear(cam.WorldToScreenPoint({half * cam.Aspect(), -half, d}), {540, 0, d});
        // Screen x grows to the camera's right (+X when it looks along +Z).
        EXPECT_LT(cam.WorldToScreenPoint({-1, 0, d}).x, 270);
    }
}

TEST_F(CameraTest, TheAspectFollowsTheScreenUnlessFixed) {
    Camera& cam = MakeCamera({0, 0, 0}, {0, 0, 1});
    Screen::SetSize(1920, 1080);
    EXPECT_FLOAT_EQ(cam.Aspect(), 1920.0f / 1080.0f);
    cam.aspectOverride = 1.0f;
    EXPECT_FLOAT_EQ(cam.Aspect(), 1.0f);
    // A square view on a wide screen: a point at 45 degrees (fov 90) reaches the right edge.
    cam.fieldOfView = 90;
    // With aspect 1 and a 90 degree field of view, x / z = 5 / 5 puts the point at the edge of the
    // view, which is then stretched over all 1920 pixels.
    EXPECT_NEAR(cam.WorldToScreenPoint({5, 0, 5}).x, 1920, 0.05f);
}

TEST_F(CameraTest, TheClipPlanesMapToTheEndsOfTheDepthRange) {
    Camera& cam = MakeCamera({0, 0, 0}, {0, 0, 1});
    cam.nearClipPlane = 0.5f;
    cam.farClipPlane = 200;
    auto ndcDepth = [&](float z) {
        // The division by w turns clip space into normalised depth, which here follows the OpenGL
        // range of -1 at the near plane to 1 at the far plane.
        const glm::vec4 clip = cam.ProjectionMatrix() * cam.ViewMatrix() * glm::vec4(0, 0, z, 1);
        return clip.z / clip.w;
    };
    EXPECT_NEAR(ndcDepth(0.5f), -1, 1e-4f);
    EXPECT_NEAR(ndcDepth(200), 1, 1e-4f);
    EXPECT_LT(ndcDepth(10), ndcDepth(20)) << "farther is deeper";
}

TEST_F(CameraTest, ScreenAndWorldPointsConvertBothWaysForATurnedCamera) {
    Camera& cam = MakeCamera({3, 6, -8}, {0, 0, 0});
    cam.fieldOfView = 50;
    for (const glm::vec3 p :
         {glm::vec3(0, 0, 0), glm::vec3(1, 2, 3), glm::vec3(-2, 0.5f, 1), glm::vec3(4, -1, 6)}) {
        const glm::vec3 s = cam.WorldToScreenPoint(p);
        EXPECT_NEAR(s.z, glm::dot(p - cam.GetTransform().Position(), cam.GetTransform().Forward()),
                    1e-4f)
            << "z is the depth along the camera's forward axis";
        // The round trip works because s.z carries the depth; x and y alone would fix only a line
        // through the scene.
        ExpectNear(cam.ScreenToWorldPoint(s), p);
    }
    // The screen's centre lies on the forward axis.
    ExpectNear(cam.ScreenToWorldPoint({270, 480, 4}),
               cam.GetTransform().Position() + 4.0f * cam.GetTransform().Forward());
}

TEST_F(CameraTest, ARayThroughAScreenPointPassesEveryWorldPointOfThatScreenPoint) {
    Camera& cam = MakeCamera({0, 5, -10}, {0, 0, 0});
    for (const glm::vec2 screen : {glm::vec2(270, 480), glm::vec2(10, 900), glm::vec2(500, 40)}) {
        const engine::Ray ray = cam.ScreenPointToRay(screen);
        EXPECT_NEAR(glm::length(ray.direction), 1, 1e-5f);
        for (const float depth : {cam.nearClipPlane, 5.0f, 40.0f}) {
            const glm::vec3 w = cam.ScreenToWorldPoint({screen.x, screen.y, depth});
            const glm::vec3 toPoint = w - ray.origin;
            const float along = glm::dot(toPoint, ray.direction);
            EXPECT_GT(along, 0);
            // Subtracting the part along the ray leaves the sideways distance from it, which
            // should be zero. The tolerance grows with the distance, as float error does: 0.02 at
            // 10 units.
            EXPECT_NEAR(glm::length(toPoint - along * ray.direction), 0, 2e-3f * along);
        }
    }
}

TEST_F(CameraTest, TheMainCameraIsTheTaggedLiveOneElseTheFirstLiveOne) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera& first = MakeCamera({0, 0, 0}, {0, 0, 1}, "First");
    Camera& tagged = MakeCamera({0, 0, 0}, {0, 0, 1}, "Tagged");
    EXPECT_EQ(Camera::Main(), &first);
    // The tag is read at lookup time, so the change counts without running a frame.
    tagged.GetGameObject().Tag = "MainCamera";
    EXPECT_EQ(Camera::Main(), &tagged);
    tagged.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), &first);
    // Neither camera is live now: one is disabled as a component, the other sits on an inactive
    // object. The tag does not rescue a disabled camera.
    first.GetGameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
}

TEST_F(CameraTest, TheMainCameraFollowsCamerasComingBackAndDestroyed) {
    Camera& first = MakeCamera({0, 0, 0}, {0, 0, 1}, "First");
    Camera& second = MakeCamera({0, 0, 0}, {0, 0, 1}, "Second");
    first.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), &second);
    // Enabling puts the camera at the back of the live order, so the second one stays in front
    // although it was created later.
    first.SetEnabled(true);
    EXPECT_EQ(Camera::Main(), &second) << "a camera enabled again comes after the live ones";
    engine::Destroy(second.GetGameObject());
    harness.Frames(1);
    EXPECT_EQ(Camera::Main(), &first);
    first.GetGameObject().Tag = "MainCamera";
    Camera& late = MakeCamera({0, 0, 0}, {0, 0, 1}, "Late");
    EXPECT_EQ(Camera::Main(), &first);
    // Destroys just the camera component. The object keeps its MainCamera tag, but without a
    // camera it no longer counts, and the late one takes over.
    engine::Destroy(first);
    harness.Frames(1);
    EXPECT_EQ(Camera::Main(), &late);
}

}  // namespace
