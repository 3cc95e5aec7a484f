/*
 * Checks that an object with MzBillboard turns its forward axis opposite to the view direction of
 * the camera tagged MainCamera, while its position and its own roll stay as they were. The tests
 * place camera and board through a harness, run frames and then compare the board's axes, since
 * the turn happens during a frame. The table test builds a fresh harness for each row, so no
 * camera is left over from the row before.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/camera.h"
#include "platform/core/transform.h"
#include "support/engine_fixture.h"
#include "toolkit/animation/billboard.h"

namespace {

// Compares within a tolerance, because axes derived from rotations carry rounding errors that
// exact equality would reject.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class BillboardTest : public mztest::EngineTest {
  protected:
    engine::GameObject& AddCamera(const glm::vec3& eulerDegrees) {
        auto& cam = harness.CreateObject("Main Camera");
        cam.Tag = "MainCamera";
        cam.GetTransform().SetEulerAngles(eulerDegrees);
        cam.AddComponent<engine::Camera>();
        return cam;
    }
};

TEST(BillboardFacing, FacesAgainstTheCameraViewDirection) {
    struct Case {
        glm::vec3 cameraEuler;
        glm::vec3 expectedForward;
    };
    // With a yaw of 90 degrees the view direction turns from +z to +x, so the board must face -x.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, -1}},   // camera looks along +z
        {{0, 90, 0}, {-1, 0, 0}},  // camera looks along +x
        {{90, 0, 0}, {0, 1, 0}},   // camera looks straight down
    };
    for (const Case& c : cases) {
        mztest::EngineHarness h;
        auto& cam = h.CreateObject("Main Camera");
        cam.Tag = "MainCamera";
        cam.GetTransform().SetEulerAngles(c.cameraEuler);
        cam.AddComponent<engine::Camera>();
        auto& board = h.CreateObject("Label");
        // The board stands off the view axis, so one that faced the camera's position instead of
        // opposing its view direction would fail.
        board.GetTransform().SetPosition({3, 1, 5});
        board.AddComponent<MzBillboard>();
        h.Frames(1);
        ExpectNear(board.GetTransform().Forward(), c.expectedForward);
        ExpectNear(board.GetTransform().Position(), {3, 1, 5});
    }
}

TEST_F(BillboardTest, KeepsItsOwnRoll) {
    AddCamera({0, 0, 0});
    auto& board = harness.CreateObject("Label");
    board.AddComponent<MzBillboard>();
    // Already facing away from the camera, rolled by 30 degrees about its forward axis.
    const glm::vec3 up =
        glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 0, -1)) * glm::vec3(0, 1, 0);
    // Only the roll is left to go wrong here; three frames would also show a roll that drifts a
    // little each time.
    board.GetTransform().SetRotation(engine::LookRotation({0, 0, -1}, up));
    harness.Frames(3);
    ExpectNear(board.GetTransform().Forward(), {0, 0, -1});
    ExpectNear(board.GetTransform().Up(), up);
}

TEST_F(BillboardTest, FindsACameraThatWokeAfterIt) {
    auto& board = harness.CreateObject("Label");
    auto& billboard = board.AddComponent<MzBillboard>();
    EXPECT_EQ(billboard.MainCamera(), nullptr);
    harness.Frames(1);  // no camera yet: nothing happens
    AddCamera({0, 90, 0});
    harness.Frames(1);
    ASSERT_NE(billboard.MainCamera(), nullptr);
    ExpectNear(board.GetTransform().Forward(), {-1, 0, 0});
}

}  // namespace
