// The game's screens rendered offscreen: the splash, the home screen and the three end panels. Each
// is checked where it matters (the pixels under the Play button are its green, each panel's ribbon
// has its colour) and, with MZ_SCREENS_DIR set, written there as a PNG (docs/ holds the README's).

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "content/game_content.h"
#include "content/level_shell.h"
#include "flow/level_manager.h"
#include "flow/ui_tap.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/render/render_system.h"
#include "support/engine_fixture.h"
#include "support/returning_player.h"
#include "ui/level_complete_panel.h"
#include "ui/level_failed_panel.h"

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

engine::EngineConfig ScreenConfig() {
    engine::EngineConfig config;
    config.screenWidth = kWidth;
    config.screenHeight = kHeight;
    return config;
}

class ScreensTest : public ::testing::Test {
  protected:
    void SetUp() override {
        MzLevelManager::ResetHomeScreenShown();
        mztest::StoreProfile();
        auto& render = harness.GetEngine().GetSystem<engine::RenderSystem>();
        if (!render.OpenWindow(kWidth, kHeight, "Mz Football screens", true))
            GTEST_SKIP() << "no offscreen GL context: " << render.LastError();
        content::RegisterGameScenes(harness.GetEngine());
    }
    void TearDown() override { MzLevelManager::ResetHomeScreenShown(); }

    engine::RenderSystem& Render() { return harness.GetEngine().GetSystem<engine::RenderSystem>(); }

    // Reads the last frame; saves it when MZ_SCREENS_DIR is set.
    void Capture(const std::string& name) {
        ASSERT_TRUE(Render().ReadPixels(pixels, width, height));
        ASSERT_EQ(width, kWidth);
        if (const char* dir = std::getenv("MZ_SCREENS_DIR")) {
            EXPECT_TRUE(Render().SaveScreenshot(std::string(dir) + "/screen_" + name + ".png"));
        }
    }
    // The colour at a screen point (origin bottom-left, like the pointer).
    glm::vec3 At(glm::vec2 p) const {
        const int x = static_cast<int>(p.x), y = height - 1 - static_cast<int>(p.y);
        const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
        return glm::vec3(pixels[i], pixels[i + 1], pixels[i + 2]) / 255.0f;
    }
    glm::vec3 AtObject(const char* name) {
        return At(mztest::ScreenCentre(*harness.ActiveScene().Find(name)));
    }
    // How many distinct colours (coarsely binned) the frame has: a plain fill has one or two.
    int ColourCount() const {
        std::vector<bool> seen(4096);
        int n = 0;
        for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
            const int key =
                (pixels[i] >> 4) << 8 | (pixels[i + 1] >> 4) << 4 | (pixels[i + 2] >> 4);
            if (!seen[key]) {
                seen[key] = true;
                ++n;
            }
        }
        return n;
    }
    MzLevelManager& Level() { return *MzLevelManager::Instance(); }

    mztest::EngineHarness harness{ScreenConfig()};
    std::vector<std::uint8_t> pixels;
    int width = 0, height = 0;
};

bool Greenish(glm::vec3 c) {
    return c.g > c.r + 0.2f && c.g > c.b + 0.2f;
}
bool Reddish(glm::vec3 c) {
    return c.r > c.g + 0.3f && c.r > c.b + 0.3f;
}
bool Purplish(glm::vec3 c) {
    return c.b > c.g + 0.3f && c.r > c.g + 0.2f;
}

TEST_F(ScreensTest, SplashShowsTheLogoOverTheSkyAndPitch) {
    harness.GetEngine().LoadSceneNow(content::kFirstScene);
    harness.Seconds(1.0);
    Capture("splash");
    EXPECT_GT(ColourCount(), 20);
    EXPECT_TRUE(Greenish(At({kWidth * 0.5f, 40}))) << "the pitch along the bottom";
    const glm::vec3 sky = At({20, kHeight - 20.0f});
    EXPECT_GT(sky.b, sky.r + 0.3f) << "a blue sky";
}

TEST_F(ScreensTest, HomeScreenAndTheThreeEndPanels) {
    harness.GetEngine().LoadSceneNow("Level 1");
    harness.Seconds(2.9);
    Capture("home");
    EXPECT_TRUE(Greenish(AtObject("PlayButton"))) << "a green Play button";
    EXPECT_GT(ColourCount(), 20);

    mztest::TapObject(harness, *harness.ActiveScene().Find("PlayButton"));
    ASSERT_EQ(Level().LevelState, MzLevelState::Progress);

    struct Case {
        void (MzLevelManager::*end)();
        const char* panel;
        const char* shot;
        bool (*ribbon)(glm::vec3);
        const char* button;
    };
    const Case cases[] = {
        {&MzLevelManager::LevelComplete, "LevelCompletePanel", "level_complete", Greenish,
         "NextButton"},
        {&MzLevelManager::LevelFailed, "LevelFailedPanel", "level_failed", Reddish,
         "RestartButton"},
        {&MzLevelManager::LevelDraw, "LevelDrawPanel", "draw", Purplish, "RestartButton"},
    };
    for (const Case& c : cases) {
        (Level().*c.end)();
        harness.Seconds(2.8);  // the delay, then the card's pop
        engine::GameObject* panel = harness.ActiveScene().Find(c.panel);
        ASSERT_TRUE(panel->ActiveInHierarchy()) << c.panel;
        Capture(c.shot);
        EXPECT_TRUE(
            c.ribbon(At(mztest::ScreenCentre(*panel->FindDescendant("Ribbon")) + glm::vec2(0, 20))))
            << c.shot;
        // Replay straight into the next outcome.
        mztest::TapObject(harness, *panel->FindDescendant(c.button));
        ASSERT_TRUE(
            harness.FramesUntil([&] { return Level().LevelState == MzLevelState::Progress; }, 400));
    }
}

}  // namespace
