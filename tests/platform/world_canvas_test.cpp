// World-space canvases: projected through the main camera, read the right way round from either
// side, hidden behind the camera, drawn farthest first and under the screen-space canvases.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/camera.h"
#include "platform/core/screen.h"
#include "platform/render/render_system.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "support/engine_fixture.h"

namespace {

using engine::Canvas;
using engine::GameObject;
using engine::Image;
using engine::UiQuad;

// Gives each test a main camera and helpers to place bars and read back the quads drawn. Unless a
// test moves the camera, it looks along +z: a bar at z = 10 is in view, one at z = -10 is behind.
class WorldCanvasTest : public mztest::EngineTest {
  protected:
    void SetUp() override {
        auto& cam = harness.CreateObject("Main Camera");
        cam.Tag = "MainCamera";
        camera = &cam.AddComponent<engine::Camera>();
    }

    // A 2 m x 0.4 m bar (200 x 40 units at 0.01) whose fill covers `fill` of it from the left.
    Image& AddBar(const char* name, glm::vec3 at, float yawDegrees, float fill,
                  glm::vec4 color = {1, 0, 0, 1}) {
        GameObject& go = harness.CreateObject(name);
        auto& canvas = go.AddComponent<Canvas>();
        canvas.renderMode = engine::RenderMode::WorldSpace;
        auto& rt = canvas.GetRectTransform();
        rt.SetSizeDelta({200, 40});
        go.GetTransform().SetPosition(at);
        go.GetTransform().SetEulerAngles({0, yawDegrees, 0});
        go.GetTransform().SetLocalScale({0.01f, 0.01f, 0.01f});
        auto& fillRt = engine::RectTransform::CreateChild(go, "Fill");
        // Anchored from corner to corner with no extra size, the fill is as large as the canvas,
        // 200 x 40 units.
        fillRt.Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        Image& image = fillRt.GetGameObject().AddComponent<Image>();
        image.type = engine::ImageType::Filled;
        image.fillAmount = fill;
        image.color = color;
        // The result is the image on the child object. Tests reach the canvas through the parent
        // of its game object.
        return image;
    }

    // Shows the frame rendered last, so run harness.Frames first. The reference is to the render
    // system's own list, whose content changes with later frames.
    const std::vector<UiQuad>& Quads() {
        return engine::Engine::Current().GetSystem<engine::RenderSystem>().Frame().ui.Quads();
    }
    glm::vec2 ScreenOf(glm::vec3 world) const {
        return glm::vec2(camera->WorldToScreenPoint(world));
    }

    engine::Camera* camera = nullptr;
};

TEST_F(WorldCanvasTest, ProjectedAndReadLeftToRightFromEitherSide) {
    // Facing away from the camera, and turned towards it as a billboard turns it.
    for (float yaw : {0.0f, 180.0f}) {
        SCOPED_TRACE(yaw);
        Image& image = AddBar("Bar", {1, 2, 10}, yaw, 0.5f);
        harness.Frames(1);
        ASSERT_EQ(Quads().size(), 1u);
        // The bar is 2 m wide around x = 1, so it spans 0 to 2 and a half fill ends at 1. It is
        // 0.4 m high around y = 2, so its top is at 2.2. Corners 0 and 1 are the left and right
        // ends, and corner 3 lies on the top edge.
        const UiQuad& q = Quads()[0];
        EXPECT_NEAR(q.corners[0].x, ScreenOf({0, 2, 10}).x, 0.05f);  // the bar's left end
        EXPECT_NEAR(q.corners[1].x, ScreenOf({1, 2, 10}).x, 0.05f);  // half full: the middle
        EXPECT_NEAR(q.corners[3].y, ScreenOf({1, 2.2f, 10}).y, 0.05f);
        EXPECT_LT(q.corners[0].x, q.corners[1].x);
        // Destroys the canvas object, not just the fill. The extra frame lets the removal take
        // effect, otherwise the second turn could find two quads.
        engine::Destroy(*image.GetGameObject().Parent());
        harness.Frames(1);
    }
}

TEST_F(WorldCanvasTest, FacingTheCameraWhateverItsTurn) {
    auto& cam = camera->GetTransform();
    cam.SetPosition({0, 6, -8});
    cam.SetEulerAngles({35, 0, 0});
    Image& image = AddBar("Bar", {1, 2, 4}, 70, 1);
    auto* canvas = image.GetGameObject().Parent()->GetComponent<Canvas>();
    canvas->faceCamera = true;
    harness.Frames(1);
    ASSERT_EQ(Quads().size(), 1u);
    const UiQuad& q = Quads()[0];
    EXPECT_NEAR(q.corners[0].y, q.corners[1].y, 1e-3f);  // level on screen
    const glm::vec3 centre{1, 2, 4};
    const float width =
        glm::distance(ScreenOf(centre - cam.Right()), ScreenOf(centre + cam.Right()));
    EXPECT_NEAR(q.corners[1].x - q.corners[0].x, width, 0.05f);  // its full 2 m
    EXPECT_NEAR((q.corners[0].x + q.corners[1].x) / 2, ScreenOf(centre).x, 0.05f);
}

TEST_F(WorldCanvasTest, HiddenBehindTheCamera) {
    AddBar("Behind", {0, 0, -10}, 0, 1);
    harness.Frames(1);
    EXPECT_TRUE(Quads().empty());
}

TEST_F(WorldCanvasTest, FarthestFirstAndUnderTheScreenCanvas) {
    // Created first but expected last, as Near is created before Far but drawn after it. Creation
    // order alone would give the wrong sequence, and the colours tell the quads apart.
    auto& hud = harness.CreateObject("HUD");
    hud.AddComponent<Canvas>();
    auto& panelRt = engine::RectTransform::CreateChild(hud, "Panel");
    panelRt.Set({0, 0}, {0, 0}, {0, 0}, {0, 0}, {10, 10});
    panelRt.GetGameObject().AddComponent<Image>().color = {0, 0, 1, 1};
    AddBar("Near", {0, 0, 5}, 0, 1, {0, 1, 0, 1});
    AddBar("Far", {0, 0, 20}, 0, 1, {1, 0, 0, 1});
    harness.Frames(1);
    ASSERT_EQ(Quads().size(), 3u);
    EXPECT_EQ(Quads()[0].color, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(Quads()[1].color, glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(Quads()[2].color, glm::vec4(0, 0, 1, 1));
    // The nearer bar covers more of the screen.
    const auto width = [](const UiQuad& q) { return q.corners[1].x - q.corners[0].x; };
    // Size on screen falls with distance: 20 / 5 makes the near bar 4 times as wide.
    EXPECT_NEAR(width(Quads()[1]), 4 * width(Quads()[0]), 0.1f);
}

}  // namespace
