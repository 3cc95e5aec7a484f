// Pausing a level: Escape, the back key or the platform's pause request (the window losing its
// focus or minimised, a hidden page) open the pause panel; the game's time, the level's routines,
// the ball and the decision clock stand still until Resume, and nothing is lost while away.
// HOME on the panel leaves the level for its home screen.

#include <gtest/gtest.h>

#include "content/level_shell.h"
#include "content/tictactoe/level.h"
#include "content/tictactoe/sensible_player.h"
#include "content/tictactoe/slow_motion_countdown.h"
#include "flow/game_manager.h"
#include "flow/level_manager.h"
#include "flow/pause_manager.h"
#include "flow/ui_tap.h"
#include "modes/tictactoe/decision_clock.h"
#include "platform/core/input.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/random/random.h"
#include "platform/ui/button.h"
#include "support/engine_fixture.h"
#include "support/returning_player.h"
#include "ui/level_complete_panel.h"
#include "ui/main_menu.h"

namespace {

class PauseTest : public ::testing::Test {
  protected:
    void SetUp() override {
        MzLevelManager::ResetHomeScreenShown();
        mztest::StoreProfile();
        engine::Random::Seed(4);
        harness.GetEngine().RegisterScene("Level 1", [this](engine::Scene& scene) {
            shell = content::BuildLevelShell(scene, entry);
            match = content::BuildTicTacToeLevel(shell, {});
        });
        harness.LoadScene("Boot", [](engine::Scene& s) {
            s.CreateObject("GameManager").AddComponent<MzGameManager>().maxLevels = 1;
        });
        harness.GetEngine().LoadSceneNow("Level 1");
        ASSERT_TRUE(
            harness.FramesUntil([&] { return Level().LevelState == MzLevelState::Load; }, 400));
        harness.Seconds(0.8);
    }
    void TearDown() override { MzLevelManager::ResetHomeScreenShown(); }

    MzLevelManager& Level() { return *MzLevelManager::Instance(); }
    bool PanelShown() {
        return shell.pause && shell.pause->panel && shell.pause->panel->ActiveInHierarchy();
    }
    void Play() {
        mztest::TapObject(harness, *harness.ActiveScene().Find("PlayButton"));
        harness.Frames(30);
    }
    void TapCell(int row, int column) {
        harness.Tap(mztest::TileOnScreen(match, {row, column}));
        harness.Frames(3);
    }
    engine::GameObject& PanelButton(const char* name) {
        return *shell.pause->panel->FindDescendant(name);
    }

    mztest::EngineHarness harness;
    content::LevelEntry entry{.scene = 1, .mode = content::LevelMode::TicTacToe};
    content::LevelShell shell;
    content::TicTacToeMatch match;
};

TEST_F(PauseTest, EscapeAndTheBackKeyPauseAndResumeThePlayOnly) {
    harness.Key(engine::Key::Escape);
    harness.Frames(2);
    EXPECT_FALSE(MzPauseManager::Paused()) << "the home screen has nothing to pause";
    Play();
    for (engine::Key key : {engine::Key::Escape, engine::Key::Back}) {
        harness.Key(key);
        harness.Frames(2);
        EXPECT_TRUE(MzPauseManager::Paused());
        EXPECT_TRUE(PanelShown());
        EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
        harness.Key(key);
        harness.Frames(2);
        EXPECT_FALSE(MzPauseManager::Paused());
        EXPECT_FALSE(PanelShown());
        EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    }
}

TEST_F(PauseTest, AwayTheDecisionClockAndTheLevelStandStillAndResumeWhereTheyWere) {
    Play();
    TapCell(1, 1);
    ASSERT_TRUE(harness.FramesUntil([&] { return match.countdown->Running(); }, 1200));
    harness.Seconds(1);
    engine::Input::RequestPause();  // the window lost its focus
    harness.Frames(1);
    ASSERT_TRUE(MzPauseManager::Paused());
    const float left = TicTacToeDecisionClock::Remaining();
    const double gameTime = engine::Time::TimeSinceStart();
    EXPECT_NEAR(left, 2.0f, 2.5f / 60);
    harness.Seconds(30);
    EXPECT_EQ(Level().LevelState, MzLevelState::Progress) << "no level is lost while away";
    EXPECT_FLOAT_EQ(TicTacToeDecisionClock::Remaining(), left);
    EXPECT_NEAR(engine::Time::TimeSinceStart(), gameTime, 1e-6);

    mztest::TapObject(harness, PanelButton("ResumeButton"));
    EXPECT_FALSE(MzPauseManager::Paused());
    EXPECT_LT(engine::Time::TimeScale(), 0.1f) << "back in the slow motion it left";
    EXPECT_NEAR(TicTacToeDecisionClock::Remaining(), left, 3.0f / 60);
    harness.Seconds(left + 0.1);
    EXPECT_EQ(Level().LevelState, MzLevelState::End) << "the clock ran on from where it stood";
}

TEST_F(PauseTest, AnEndPanelWaitsWhilePausedAndHomeLeavesForTheHomeScreen) {
    Play();
    Level().LevelComplete();
    harness.Key(engine::Key::Escape);
    harness.Seconds(5);
    ASSERT_TRUE(PanelShown());
    EXPECT_FALSE(PanelButton("HomeButton").GetComponent<engine::Button>()->Interactable())
        << "the end panel leads on from a finished level";
    EXPECT_FALSE(shell.levelCompletePanel->GetGameObject().ActiveSelf())
        << "the level's time stands still";
    harness.Key(engine::Key::Escape);
    harness.Seconds(2.5);
    ASSERT_TRUE(shell.levelCompletePanel->GetGameObject().ActiveSelf());
    EXPECT_EQ(MzGameManager::WinCount(), 1);

    // In play, HOME leaves the level for its home screen.
    MzLevelManager::ResetHomeScreenShown();
    harness.GetEngine().LoadSceneNow("Level 1");
    ASSERT_TRUE(harness.FramesUntil([&] { return Level().LevelState == MzLevelState::Load; }, 400));
    harness.Seconds(0.8);
    Play();
    harness.Key(engine::Key::Escape);
    harness.Frames(2);
    ASSERT_TRUE(PanelShown());
    mztest::TapObject(harness, PanelButton("HomeButton"));
    ASSERT_TRUE(
        harness.FramesUntil([&] { return Level().LevelState == MzLevelState::Start; }, 120));
    harness.Seconds(5);
    EXPECT_FALSE(MzPauseManager::Paused());
    EXPECT_EQ(Level().LevelState, MzLevelState::Load) << "waiting on the home screen for Play";
    EXPECT_TRUE(shell.mainMenu->GetGameObject().ActiveInHierarchy());
}

}  // namespace
