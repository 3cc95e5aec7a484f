// A tic-tac-toe level rendered offscreen: a match waiting in slow motion with its decision clock, a
// symbol popping in with its burst, a won level with its line and its reward flying to the counter,
// a time-out's card, and a level of the new rule opening with its card, then paused. Each is checked where it matters (the player's symbol on the first tile
// kicked, the clock and the line in the player's colour, the reward's gold) and, with
// MZ_SCREENS_DIR set, written there as a PNG (docs/ holds the README's).

#include <gtest/gtest.h>

#include "content/effects/points_flight.h"
#include "content/level_shell.h"
#include "content/level_table.h"
#include "content/tictactoe/level.h"
#include "content/tictactoe/rule_card.h"
#include "content/tictactoe/sensible_player.h"
#include "content/tictactoe/slow_motion_countdown.h"
#include "flow/game_manager.h"
#include "flow/level_manager.h"
#include "flow/pause_manager.h"
#include "flow/ui_tap.h"
#include "modes/tictactoe/board_manager.h"
#include "modes/tictactoe/line_manager.h"
#include "modes/tictactoe/match_manager.h"
#include "modes/tictactoe/player.h"
#include "modes/tictactoe/tile.h"
#include "platform/core/camera.h"
#include "platform/core/input.h"
#include "platform/core/scene.h"
#include "platform/random/random.h"
#include "platform/ui/text.h"
#include "support/returning_player.h"
#include "support/screen_capture.h"
#include "toolkit/input/click_to_select.h"
#include "ui/level_failed_panel.h"

namespace {

using S = TicTacToeTileState;
using mztest::Bluish;
using mztest::Golden;

class TicTacToeScreensTest : public mztest::ScreenCapture {
  protected:
    void SetUp() override {
        MzLevelManager::ResetHomeScreenShown();
        mztest::StoreProfile();
        MzGameManager::SetLevelNumber(levelNumber);
        OpenWindow("Mz Football match");
        if (IsSkipped()) return;
        static const content::LevelEntry entry{.scene = 1, .mode = content::LevelMode::TicTacToe};
        harness.LoadScene("Level 1", [this](engine::Scene& scene) {
            shell = content::BuildLevelShell(scene, entry);
            match = content::BuildTicTacToeLevel(shell, setup);
        });
    }
    void TearDown() override { MzLevelManager::ResetHomeScreenShown(); }

    MzLevelManager& Level() { return *MzLevelManager::Instance(); }

    glm::vec2 ScreenOf(const glm::vec3& world) const {
        return glm::vec2(match.camera->WorldToScreenPoint(world));
    }
    // The first level started on a fixed seed.
    void Start() {
        engine::Random::Seed(12);
        ASSERT_TRUE(
            harness.FramesUntil([&] { return Level().LevelState == MzLevelState::Load; }, 400));
        Level().StartLevel();
        harness.Frames(40);
    }

    int levelNumber = 1;  // the level the counter shows (the first level's hint shows on 1 only)
    content::TicTacToeSetup setup;
    content::LevelShell shell;
    content::TicTacToeMatch match;
};

// A level from which the opponent may kick into the player's tiles (levels 8 and 14).
class TicTacToeRuleScreensTest : public TicTacToeScreensTest {
  protected:
    TicTacToeRuleScreensTest() {
        setup.overrideAvailable = true;
        levelNumber = 8;
    }
};

TEST_F(TicTacToeScreensTest, AMatchInProgressAndAWonLevel) {
    ASSERT_NO_FATAL_FAILURE(Start());
    harness.Tap(ScreenOf(match.Tile(1, 1)->GetTransform().Position()));
    // The opponent answers and the ball comes back: the player's turn again, in slow motion.
    ASSERT_TRUE(harness.FramesUntil(
        [&] {
            return TicTacToeMatchManager::IsPlayerTurn() &&
                   match.board->Board().At(1, 1) == S::PlayerFilled &&
                   match.clickToSelect->isEnabled && match.countdown->Running();
        },
        600));
    harness.Frames(20);
    Capture("match");
    EXPECT_TRUE(Bluish(
        At(ScreenOf(match.Tile(1, 1)->GetTransform().Position() + glm::vec3(0.25f, 0.25f, -0.1f)))))
        << "the player's cross on the centre tile";
    ASSERT_TRUE(match.countdown->Running()) << "still waiting for the tap";
    EXPECT_GT(CountAround(mztest::ScreenCentre(*match.countdown->view), 40, Bluish), 40)
        << "the decision clock in the player's colour";

    // The next cross pops in with its burst.
    const ::Cell next = mztest::SensibleCell(match.board->Board());
    harness.Tap(mztest::TileOnScreen(match, next));
    engine::GameObject& cross = *match.Tile(next.row, next.column)->GetGameObject().FindChild("X");
    ASSERT_TRUE(harness.FramesUntil([&] { return cross.ActiveSelf(); }, 300));
    harness.Frames(4);
    Capture("match_pop");
    EXPECT_LT(cross.GetTransform().LocalScale().x, 1.0f) << "still growing";

    mztest::PlaySensiblyToTheEnd(harness, match);
    ASSERT_EQ(Level().LevelState, MzLevelState::End);
    ASSERT_TRUE(match.line->LineSeq().size() == 3)
        << "the sensible player beats the first level's AI";
    harness.Frames(90);  // the line has grown
    Capture("match_won");
    const auto& seq = match.line->LineSeq();
    EXPECT_TRUE(Bluish(At(ScreenOf(seq[1]->Position())))) << "the line crosses the middle tile";
}

TEST_F(TicTacToeScreensTest, TheRewardFliesToTheCounter) {
    ASSERT_NO_FATAL_FAILURE(Start());
    mztest::PlaySensiblyToTheEnd(harness, match);
    ASSERT_EQ(Level().LevelState, MzLevelState::End);
    ASSERT_EQ(shell.pointsFlight->parent->ChildCount(), 1);
    harness.Seconds(0.55);
    ASSERT_EQ(shell.pointsFlight->parent->ChildCount(), 1);
    Capture("points_flight");
    const engine::GameObject& flight = shell.pointsFlight->parent->GetChild(0).GetGameObject();
    EXPECT_GT(CountAround(mztest::ScreenCentre(flight), 30, Golden), 10)
        << "the gold +10 in flight";
}

TEST_F(TicTacToeScreensTest, ATimeOutEndsOnItsOwnCard) {
    ASSERT_NO_FATAL_FAILURE(Start());
    harness.Tap(ScreenOf(match.Tile(1, 1)->GetTransform().Position()));
    ASSERT_TRUE(harness.FramesUntil([&] { return match.countdown->Running(); }, 1200));
    ASSERT_TRUE(harness.FramesUntil([&] { return Level().LevelState == MzLevelState::End; }, 400));
    harness.Seconds(2.8);
    ASSERT_TRUE(shell.levelFailedPanel->GetGameObject().ActiveInHierarchy());
    Capture("level_failed_timeout");
    EXPECT_EQ(shell.failedMessage->GetText(), "Time's up!");
    const glm::vec2 ribbon =
        mztest::ScreenCentre(*shell.levelFailedPanel->GetGameObject().FindDescendant("Ribbon"));
    const glm::vec3 c = At(ribbon + glm::vec2(0, 20));
    EXPECT_TRUE(mztest::Reddish(c)) << "the failed card's red ribbon";
}

TEST_F(TicTacToeRuleScreensTest, TheNewRuleCardOpensThePlayAndEscapePausesIt) {
    ASSERT_NO_FATAL_FAILURE(Start());
    auto* card = engine::FindFirstActive<content::RuleCard>();
    ASSERT_NE(card, nullptr);
    engine::GameObject& look = *card->GetGameObject().FindChild("Look");
    ASSERT_TRUE(look.ActiveSelf()) << "the card is up as play begins";
    Capture("rule_card");
    EXPECT_GT(CountAround(mztest::ScreenCentre(look), 60, Golden), 20) << "the rule in gold";

    harness.Key(engine::Key::Escape);
    harness.Seconds(0.6);  // the card has popped in
    ASSERT_TRUE(shell.pause->panel->ActiveInHierarchy());
    Capture("pause");
    EXPECT_TRUE(mztest::Greenish(
        At(mztest::ScreenCentre(*shell.pause->panel->FindDescendant("ResumeButton")) +
           glm::vec2(-120, 0))))
        << "a green RESUME";
}

}  // namespace
