// The game's screens rendered offscreen: the splash, the home screen and the three end panels. Each
// is checked where it matters (the pixels under the Play button are its green, each panel's ribbon
// has its colour) and, with MZ_SCREENS_DIR set, written there as a PNG (docs/ holds the README's).

#include <gtest/gtest.h>

#include "content/game/game_content.h"
#include "content/level_shell.h"
#include "flow/level_manager.h"
#include "flow/ui_tap.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "support/returning_player.h"
#include "support/screen_capture.h"
#include "ui/level_complete_panel.h"
#include "ui/level_failed_panel.h"

namespace {

using mztest::Greenish;
using mztest::Purplish;
using mztest::Reddish;

class ScreensTest : public mztest::ScreenCapture {
  protected:
    void SetUp() override {
        MzLevelManager::ResetHomeScreenShown();
        mztest::StoreProfile();
        OpenWindow("Mz Football screens");
        if (IsSkipped()) return;
        content::RegisterGameScenes(harness.GetEngine());
    }
    void TearDown() override { MzLevelManager::ResetHomeScreenShown(); }

    glm::vec3 AtObject(const char* name) {
        return At(mztest::ScreenCentre(*harness.ActiveScene().Find(name)));
    }
    MzLevelManager& Level() { return *MzLevelManager::Instance(); }
};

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
