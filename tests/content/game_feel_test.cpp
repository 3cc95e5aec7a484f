// What a tic-tac-toe level shows and plays around each action: the decision clock in slow motion
// and its time-out card, the symbols' pop, the ball's trail, the result on the board, the reward
// flying to the counter, the home screen hiding the board's texts, and the failed card's tip.

#include <gtest/gtest.h>

#include "content/effects/ball_trail.h"
#include "content/effects/points_count_up.h"
#include "content/effects/points_flight.h"
#include "content/game/game_content.h"
#include "content/level_shell.h"
#include "content/level_table.h"
#include "content/tictactoe/level.h"
#include "content/tictactoe/rule_card.h"
#include "content/tictactoe/sensible_player.h"
#include "content/tictactoe/slow_motion_countdown.h"
#include "content/tictactoe/turn_result_text.h"
#include "flow/game_manager.h"
#include "flow/level_manager.h"
#include "modes/tictactoe/ball.h"
#include "modes/tictactoe/board_manager.h"
#include "modes/tictactoe/decision_clock.h"
#include "modes/tictactoe/line_manager.h"
#include "modes/tictactoe/tile.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/random/random.h"
#include "platform/render/particle_burst.h"
#include "platform/render/text_mesh_3d.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "support/engine_fixture.h"
#include "support/returning_player.h"
#include "ui/level_failed_panel.h"
#include "ui/points.h"

namespace {

using S = TicTacToeTileState;

// Each test gets a freshly built level 1 waiting in its Load state. The level shell and the match
// stay in members, so tests can reach the countdown, texts and tiles directly while their input
// still goes through taps on the screen. Play() has to come before the first TapCell().
class GameFeelTest : public ::testing::Test {
  protected:
    // The order matters: the home screen flag and the profile are reset and the random generator
    // seeded before the scene is built, so building and play start from the same state in every
    // test. The match is built on the shell, so the shell comes first.
    void SetUp() override {
        MzLevelManager::ResetHomeScreenShown();
        mztest::StoreProfile();
        engine::Random::Seed(4);
        harness.LoadScene("Level 1", [this](engine::Scene& scene) {
            shell = content::BuildLevelShell(scene, entry);
            match = content::BuildTicTacToeLevel(shell, {});
        });
        // Loading takes some frames. An ASSERT that fails in SetUp keeps the test body from
        // running on a level that never got ready.
        ASSERT_TRUE(
            harness.FramesUntil([&] { return Level().LevelState == MzLevelState::Load; }, 400));
    }
    // The flag is static and outlives the scene, so it is cleared here as well for whichever test
    // runs next in the process.
    void TearDown() override { MzLevelManager::ResetHomeScreenShown(); }

    MzLevelManager& Level() { return *MzLevelManager::Instance(); }
    // The 30 frames let the start of the level settle; the board text, for one, has to reach its
    // full scale within them.
    void Play() {
        Level().StartLevel();
        harness.Frames(30);
    }
    void TapCell(int row, int column) {
        harness.Tap(mztest::TileOnScreen(match, {row, column}));
        harness.Frames(3);
    }
    // Runs until the ball is back at the player's feet and the game waits in slow motion.
    bool UntilTheClockRuns() {
        return harness.FramesUntil([&] { return match.countdown->Running(); }, 1200);
    }

    // Declared first and so destroyed last: the shell and the match, which refer to objects of the
    // scene it loaded, go before it.
    mztest::EngineHarness harness;
    content::LevelEntry entry{.scene = 1, .mode = content::LevelMode::TicTacToe};
    content::LevelShell shell;
    content::TicTacToeMatch match;
};

TEST_F(GameFeelTest, TheClockDrainsInSlowMotionAndATimeOutHasItsOwnCard) {
    Play();
    TapCell(1, 1);
    ASSERT_TRUE(UntilTheClockRuns());
    content::SlowMotionCountdown& clock = *match.countdown;
    ASSERT_TRUE(clock.view && clock.view->ActiveSelf());
    EXPECT_EQ(clock.seconds->GetText(), "3");

    // With 1.2 of 3 seconds gone the fill should be 1.8 / 3 = 0.6, and the label shows the 1.8
    // seconds left as "2". The tolerance of 0.05 equals 0.15 seconds of the clock.
    harness.Seconds(1.2);  // real time: the game itself crawls at a twentieth
    EXPECT_NEAR(clock.fill->fillAmount, (3.0f - 1.2f) / 3.0f, 0.05f);
    EXPECT_EQ(clock.seconds->GetText(), "2");

    // Nothing is tapped from here on, so the remaining 1.8 seconds run out and the level ends by
    // itself.
    ASSERT_TRUE(harness.FramesUntil([&] { return Level().LevelState == MzLevelState::End; }, 300));
    EXPECT_TRUE(clock.TimedOut());
    EXPECT_FALSE(clock.view->ActiveSelf());
    EXPECT_EQ(shell.failedMessage->GetText(), "Time's up!");
    EXPECT_EQ(match.turnResult->resultTxt->Text(), "Time's up!");
    EXPECT_FALSE(match.playerTurnText->ActiveSelf());
}

// Ring, digits and deadline are one clock: the ring is empty in the very frame "Time's up!" comes,
// three seconds of real time after it appeared, and a tap in that frame is too late.
TEST_F(GameFeelTest, TheRingEmptiesExactlyAtTheDeadlineAndALateTapIsNotTaken) {
    Play();
    TapCell(1, 1);
    ASSERT_TRUE(UntilTheClockRuns());
    content::SlowMotionCountdown& clock = *match.countdown;
    const double shown = engine::Time::UnscaledTime();
    ASSERT_TRUE(harness.FramesUntil(
        [] { return TicTacToeDecisionClock::Remaining() <= 1.0f / 60 + 1e-4f; }, 400));
    EXPECT_GT(clock.fill->fillAmount, 0.0f);
    EXPECT_EQ(Level().LevelState, MzLevelState::Progress);
    // The last frame of the clock: the tap lands when no time is left.
    TapCell(0, 0);
    EXPECT_EQ(Level().LevelState, MzLevelState::End);
    EXPECT_TRUE(clock.TimedOut()) << "the late tap was not taken";
    EXPECT_FLOAT_EQ(clock.fill->fillAmount, 0.0f);
    EXPECT_EQ(shell.failedMessage->GetText(), "Time's up!");
    const double lasted = engine::Time::UnscaledTime() - shown;
    EXPECT_LE(lasted, 3.0 + 3.5 / 60) << "the deadline is the ring's";
    EXPECT_GE(lasted, 3.0 - 1.0 / 60);
    for (TicTacToeTile* t : engine::FindAllActive<TicTacToeTile>()) {
        if (t->Cell.row == 0 && t->Cell.column == 0) {
            EXPECT_EQ(t->TileState, S::Empty);
        }
    }
}

TEST_F(GameFeelTest, ATapStopsTheClockAndALostLineKeepsTheUsualCard) {
    Play();
    TapCell(1, 1);
    ASSERT_TRUE(UntilTheClockRuns());
    // Half a second is well inside the three seconds, so the tap finds the clock still running.
    harness.Seconds(0.5);
    TapCell(0, 0);
    EXPECT_FALSE(match.countdown->Running());
    EXPECT_FALSE(match.countdown->TimedOut());
    EXPECT_FALSE(match.countdown->view->ActiveSelf());
    // Read a few frames after the tap, without waiting for an end panel: a clock stopped in time
    // leaves the card its usual text instead of "Time's up!".
    EXPECT_EQ(shell.failedMessage->GetText(), "So close! Try again.");
}

TEST_F(GameFeelTest, ASymbolPopsInWithItsBurstAndTheKickedBallLeavesATrail) {
    Play();
    const auto* trail = match.ball->GetGameObject().GetComponent<content::BallTrail>();
    ASSERT_NE(trail, nullptr);
    EXPECT_EQ(trail->PointCount(), 0u) << "a ball at rest draws no trail";
    TapCell(1, 1);
    engine::GameObject& cross = *match.Tile(1, 1)->GetGameObject().FindChild("X");
    std::size_t longestTrail = 0;
    // The trail is measured inside the condition, while the ball is on its way; its longest value
    // is kept, as the trail may have shrunk again by the time the cross becomes active. The wait
    // stops as soon as the cross shows, which lets the next checks catch the pop near its start.
    ASSERT_TRUE(harness.FramesUntil(
        [&] {
            longestTrail = std::max(longestTrail, trail->PointCount());
            return cross.ActiveSelf();
        },
        300));
    EXPECT_GE(longestTrail, 3u);
    EXPECT_LT(cross.GetTransform().LocalScale().x, 0.6f) << "the symbol starts small";
    // The burst is a sibling of the cross, so it is looked up through their common parent.
    auto* burst = cross.GetTransform()
                      .Parent()
                      ->GetGameObject()
                      .FindChild("X Burst")
                      ->GetComponent<engine::ParticleBurst>();
    EXPECT_TRUE(burst->IsPlaying());
    harness.Seconds(0.6);
    EXPECT_NEAR(cross.GetTransform().LocalScale().x, 1.0f, 1e-4f) << "and lands at its size";
}

TEST_F(GameFeelTest, AWonLevelFliesItsPointsToTheCounterAndTheLinePulses) {
    // A balance other than zero shows that the reward is added to it: 30 before the win, 40 after.
    MzGameManager::SetPoints(30);
    Play();
    mztest::PlaySensiblyToTheEnd(harness, match);
    ASSERT_EQ(Level().LevelState, MzLevelState::End);
    ASSERT_TRUE(match.board->Board().FindLine(S::PlayerFilled)) << "level 1's AI plays at random";
    EXPECT_EQ(match.turnResult->resultTxt->Text(), "You win!");

    ASSERT_EQ(shell.pointsFlight->parent->ChildCount(), 1) << "the reward's text is on its way";
    auto* flight = shell.pointsFlight->parent->GetChild(0)
                       .GetGameObject()
                       .GetComponent<content::PointsFlight>();
    ASSERT_NE(flight, nullptr);
    // Long enough for the text to land and the counter to finish rolling, yet short of the payout.
    // In this gap the label reads 40 while the stored points are still 30.
    harness.Seconds(1.6);
    EXPECT_EQ(shell.pointsFlight->parent->ChildCount(), 0) << "landed and gone";
    EXPECT_EQ(MzGameManager::Points(), 30) << "the level pays after its delay";
    EXPECT_EQ(shell.points->text->GetText(), "40") << "but the counter has rolled up already";
    EXPECT_FALSE(shell.pointsCountUp->Counting());

    // The tiles of the line beat.
    const engine::Transform* tile = match.line->LineSeq()[0]->Parent();
    // The start values lie outside the expected scales, so the first sample replaces both. One
    // sample could not tell a pulse from a fixed size; the spread over 60 frames can.
    float smallest = 10, largest = 0;
    for (int i = 0; i < 60; ++i) {
        harness.Frames(1);
        smallest = std::min(smallest, tile->LocalScale().x);
        largest = std::max(largest, tile->LocalScale().x);
    }
    EXPECT_GT(largest - smallest, 0.05f);
    // By now the payout has happened. The label must still read 40: had the reward been counted on
    // top of the rolled-up value, it would show 50.
    harness.Seconds(1);
    EXPECT_EQ(MzGameManager::Points(), 40);
    EXPECT_EQ(shell.points->text->GetText(), "40");
}

TEST_F(GameFeelTest, TheBoardTextsWaitForPlayAndTheFailedCardsFillTheirSpace) {
    // The text is hidden by a zero scale, so the check reads the scale and not the active flag.
    engine::Transform& turn = match.turnResult->GetTransform();
    EXPECT_EQ(turn.LocalScale(), glm::vec3(0)) << "hidden under the home screen";
    Play();
    EXPECT_NEAR(turn.LocalScale().x, 1.0f, 1e-4f);
    // The tips are already filled in once play has begun, before either card is opened, and the
    // lost and drawn cards must not share one.
    EXPECT_FALSE(shell.failedTip->GetText().empty());
    EXPECT_FALSE(shell.drawTip->GetText().empty());
    EXPECT_NE(shell.failedTip->GetText(), shell.drawTip->GetText());
    const engine::GameObject* level =
        shell.levelFailedPanel->GetGameObject().FindDescendant("Level");
    ASSERT_NE(level, nullptr);
}

}  // namespace

namespace {

// A rule that changes mid-game is announced as the level begins: the first level whose opponent
// may kick into the player's tiles, and every one after it with that rule, opens with a card.
TEST(RuleCardTest, LevelsWithTheOverrideRuleOpenWithItsCardOthersDoNot) {
    content::RegisterGameLevels();
    ASSERT_GE(content::LastLevel(), 14);
    for (int scene = 1; scene <= content::LastLevel(); ++scene) {
        const content::LevelEntry* entry = content::FindLevel(scene);
        if (!entry || entry->mode != content::LevelMode::TicTacToe) continue;
        SCOPED_TRACE("level " + std::to_string(scene));
        MzLevelManager::ResetHomeScreenShown();
        mztest::EngineHarness harness;
        mztest::StoreProfile();
        harness.LoadScene("Level",
                          [entry](engine::Scene& s) { content::BuildLevelScene(s, *entry); });
        ASSERT_TRUE(harness.FramesUntil(
            [] { return MzLevelManager::Instance()->LevelState == MzLevelState::Load; }, 400));
        auto* card = engine::FindFirstActive<content::RuleCard>();
        const bool overrides = scene == 8 || scene == 14;
        ASSERT_EQ(card != nullptr, overrides);
        if (!card) continue;
        EXPECT_FALSE(card->Showing()) << "not over the home screen";
        MzLevelManager::Instance()->StartLevel();
        harness.Frames(2);
        EXPECT_TRUE(card->Showing());
        engine::Text* text = card->GetGameObject().GetComponentInChildren<engine::Text>();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->GetText(), content::RuleCard::kOverrideRule);
        harness.Seconds(4.5);
        EXPECT_FALSE(card->Showing()) << "and gone after a few seconds";
        MzLevelManager::ResetHomeScreenShown();
    }
}

}  // namespace
