#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fmt/format.h>

#include "platform/core/camera.h"
#include "platform/render/render_system.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "support/engine_fixture.h"
#include "toolkit/health/health.h"
#include "toolkit/health/health_bar.h"
#include "toolkit/health/hittable_point.h"

namespace {

// Writes every report of a health as one line, in the order raised.
struct Reports {
    std::vector<std::string> lines;
    void Watch(MzHealth& h) {
        h.onSetHealth.Add(this, "set",
                          [this](float v) { lines.push_back(fmt::format("set {}", v)); });
        h.onGetHealth.Add(this, "get", [this] { lines.push_back("get"); });
        h.onZeroHealth.Add(this, "zero", [this] { lines.push_back("zero"); });
        h.onAddHealth.Add(this, "add",
                          [this](float v) { lines.push_back(fmt::format("add {}", v)); });
        h.onRemoveHealth.Add(this, "remove",
                             [this](float v) { lines.push_back(fmt::format("remove {}", v)); });
        h.onHealthChange.Add(this, "change",
                             [this](float v) { lines.push_back(fmt::format("change {}", v)); });
    }
};

using Lines = std::vector<std::string>;

TEST(HealthTest, ReportsInOrder) {
    struct Case {
        const char* what;
        float start;
        void (*act)(MzHealth&);
        float after;
        Lines reports;
    };
    const Case cases[] = {
        {"fatal hit",
         20,
         [](MzHealth& h) { h.RemoveHealth(30); },
         0,
         {"set 0", "change 0", "remove 30", "zero", "change 0"}},
        {"hit when already down",
         0,
         [](MzHealth& h) { h.RemoveHealth(5); },
         0,
         {"set 0", "change 0", "remove 5", "zero", "change 0"}},
        {"hit that leaves some",
         50,
         [](MzHealth& h) { h.RemoveHealth(25); },
         25,
         {"set 25", "change 0.25", "remove 25", "change 0.25"}},
        {"heal",
         50,
         [](MzHealth& h) { h.AddHealth(10); },
         60,
         {"set 60", "change 0.6", "add 10", "change 0.6"}},
        {"set above the maximum",
         50,
         [](MzHealth& h) { h.SetHealth(150); },
         100,
         {"set 100", "change 1"}},
        {"set below zero", 50, [](MzHealth& h) { h.SetHealth(-3); }, 0, {"set 0", "change 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mztest::EngineHarness h;
        auto& health = h.CreateObject("Fighter").AddComponent<MzHealth>();
        h.Frames(1);
        health.CurrentHealth = c.start;
        Reports reports;
        reports.Watch(health);
        c.act(health);
        EXPECT_EQ(reports.lines, c.reports);
        EXPECT_FLOAT_EQ(health.CurrentHealth, c.after);
    }
}

TEST(HealthTest, StartsAtInitialHealthUnclampedAndGetReportsFirst) {
    mztest::EngineHarness h;
    auto& health = h.CreateObject("Fighter").AddComponent<MzHealth>();
    // Must be set before the first frame, because that is when it becomes the current health.
    health.initialHealth = 140;
    h.Frames(1);
    Reports reports;
    reports.Watch(health);
    EXPECT_FLOAT_EQ(health.GetHealth(), 140);  // above the maximum until the first change
    EXPECT_EQ(reports.lines, Lines{"get"});
    // Adding nothing still goes through the clamped setter, which brings 140 down to 100.
    health.AddHealth(0);
    EXPECT_FLOAT_EQ(health.CurrentHealth, 100);
}

TEST(HealthTest, NoMaximumReportsAnEmptyBarNotNaN) {
    mztest::EngineHarness h;
    auto& health = h.CreateObject("Fighter").AddComponent<MzHealth>();
    health.maxHealth = 0;
    h.Frames(1);
    Reports reports;
    reports.Watch(health);
    // With a maximum of 0 the 10 is clamped to 0, and the fraction would be 0 / 0; the bar must
    // receive 0 instead.
    health.SetHealth(10);
    EXPECT_EQ(reports.lines, (Lines{"set 0", "change 0"}));
}

// A fighter with a health bar on a world-space canvas over its head, facing the camera.
TEST(HealthBarTest, WorldSpaceBarOverAFighterFollowsItsHealth) {
    mztest::EngineHarness h;
    auto& cam = h.CreateObject("Main Camera");
    cam.Tag = "MainCamera";
    cam.GetTransform().SetPosition({0, 6, -8});
    cam.GetTransform().SetEulerAngles({30, 0, 0});
    auto& camera = cam.AddComponent<engine::Camera>();

    auto& fighter = h.CreateObject("Fighter");
    fighter.GetTransform().SetPosition({1, 0, 2});
    fighter.GetTransform().SetEulerAngles({0, 70, 0});  // walking somewhere off to the side
    auto& health = fighter.AddComponent<MzHealth>();
    auto& head = fighter.CreateChild("Health Bar");
    // The bar sits on the fighter's vertical axis, so turning the fighter about y does not move
    // it: it stays at (1, 2, 2).
    head.GetTransform().SetLocalPosition({0, 2, 0});
    // Scales the canvas of 100 by 16 units down to 1 by 0.16 in the world.
    head.GetTransform().SetLocalScale({0.01f, 0.01f, 0.01f});
    auto& canvas = head.AddComponent<engine::Canvas>();
    canvas.renderMode = engine::RenderMode::WorldSpace;
    canvas.faceCamera = true;
    canvas.GetRectTransform().SetSizeDelta({100, 16});
    auto& fillRt = engine::RectTransform::CreateChild(head, "Fill");
    // Stretches the image over the whole canvas, so its full width is the width of the bar.
    fillRt.Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto& fill = fillRt.GetGameObject().AddComponent<engine::Image>();
    fill.type = engine::ImageType::Filled;
    auto& bar = fighter.AddComponent<MzHealthBar>();
    bar.health = health;
    bar.filler = fill;
    h.Frames(1);

    health.RemoveHealth(25);
    // 75 of 100 is left. The amount is set during the call, but the quads read below need another
    // frame.
    EXPECT_FLOAT_EQ(fill.fillAmount, 0.75f);
    fighter.GetTransform().SetEulerAngles({0, 150, 0});  // turns to strike: the bar stays level
    h.Frames(1);
    const auto& quads =
        engine::Engine::Current().GetSystem<engine::RenderSystem>().Frame().ui.Quads();
    // Only the fill has an image, so the canvas yields a single quad.
    ASSERT_EQ(quads.size(), 1u);
    // Level on screen, three quarters of the bar from its left end, centred over the head.
    const glm::vec2 over = glm::vec2(camera.WorldToScreenPoint({1, 2, 2}));
    const engine::UiQuad& q = quads[0];
    // The quad covers just the filled part, so dividing by 0.75 gives the width of the whole bar.
    const float fullWidth = (q.corners[1].x - q.corners[0].x) / 0.75f;
    EXPECT_GT(fullWidth, 10.0f);
    // The bar is centred over the head, so its left end lies half the full width to the left; a
    // bar filled from the other side would fail here.
    EXPECT_NEAR(q.corners[0].x, over.x - fullWidth / 2, 0.1f);
    EXPECT_NEAR(q.corners[0].y, q.corners[1].y, 1e-3f);
    EXPECT_NEAR((q.corners[0].y + q.corners[3].y) / 2, over.y, 0.1f);

    // Disabled, the bar no longer follows.
    bar.SetEnabled(false);
    health.RemoveHealth(25);
    // Health is down to 50, but the image keeps the last amount it was given.
    EXPECT_FLOAT_EQ(fill.fillAmount, 0.75f);
}

TEST(HittablePointTest, AimsAtThePointOrTheObject) {
    mztest::EngineHarness h;
    auto& fighter = h.CreateObject("Fighter");
    fighter.GetTransform().SetPosition({2, 0, 0});
    auto& chest = fighter.CreateChild("Chest");
    chest.GetTransform().SetLocalPosition({0, 1.2f, 0});
    auto& hittable = fighter.AddComponent<MzHittablePoint>();
    // With no point assigned, the object's own position is the answer.
    EXPECT_EQ(hittable.GetHittablePoint(), glm::vec3(2, 0, 0));
    hittable.hittablePoint = chest.GetTransform();
    EXPECT_EQ(hittable.GetHittablePoint(), glm::vec3(2, 1.2f, 0));
    // Takes a world position and moves the child: less the fighter's (2, 0, 0) it becomes the
    // local (0, 1.5, 0), and the fighter stays where it is.
    hittable.SetHittablePoint({2, 1.5f, 0});
    EXPECT_EQ(chest.GetTransform().LocalPosition(), glm::vec3(0, 1.5f, 0));
    EXPECT_EQ(fighter.GetTransform().Position(), glm::vec3(2, 0, 0));
}

}  // namespace
