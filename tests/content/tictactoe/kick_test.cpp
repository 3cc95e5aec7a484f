#include <gtest/gtest.h>

#include "match_fixture.h"
#include "modes/tictactoe/match_manager.h"
#include "modes/tictactoe/player.h"
#include "modes/tictactoe/target.h"
#include "platform/core/time.h"
#include "platform/random/random.h"
#include "toolkit/input/click_to_select.h"

namespace {

using tttest::MatchScene;

constexpr float kFrame = 1.0f / 60.0f;

content::TicTacToeSetup OpponentFirst() {
    content::TicTacToeSetup setup;
    setup.firstTurn = MatchAgents::Opponent;
    return setup;
}

// The moment of the first event starting with `prefix` at or after `from`.
const tttest::Published& At(const MatchScene& s, const std::string& prefix, int from = 0) {
    const int i = s.Find(prefix, from);
    EXPECT_GE(i, 0) << "no \"" << prefix << "\" in the log";
    static const tttest::Published none{};
    return i >= 0 ? s.events[static_cast<std::size_t>(i)] : none;
}

class KickTest : public mztest::EngineTest {
  protected:
    void SetUp() override { engine::Random::Seed(3); }
};

TEST_F(KickTest, APlayerOpeningKicksAtOnceOnTheFirstTap) {
    MatchScene s(harness, {});
    s.Play();
    s.TapTile(1, 1);
    ASSERT_TRUE(s.RunUntil([&] { return s.Find("ball launch Target") >= 0; }));
    const auto& tap = At(s, "tap Tile 11");
    const auto& launch = At(s, "ball launch Target");
    EXPECT_NEAR(launch.time - tap.time, 0.3, kFrame + 1e-6);
    // The ball passes through the tile before it reaches the target, so the player's symbol shows.
    ASSERT_TRUE(s.RunUntil([&] { return s.Find("turn Opponent") >= 0; }));
    EXPECT_EQ(s.match.Tile(1, 1)->TileState, TicTacToeTileState::PlayerFilled);
    EXPECT_EQ(s.match.board->Board().At(1, 1), TicTacToeTileState::PlayerFilled);
}

TEST_F(KickTest, ATapDuringTheFlightBackKicksWithoutSlowMotion) {
    MatchScene s(harness, OpponentFirst());
    s.Play();
    // The opponent opens 2 s after Progress; the ball then comes back to the player.
    ASSERT_TRUE(s.RunUntil([&] { return TicTacToeMatchManager::IsPlayerTurn(); }));
    const int turn = s.Find("turn Player", s.Find("opponent kick 2"));
    ASSERT_GE(turn, 0);
    // A free tile: the opponent holds one already.
    const int row = s.match.board->Board().At(0, 0) == TicTacToeTileState::Empty ? 0 : 2;
    s.TapTile(row, 0);
    ASSERT_TRUE(s.RunUntil([&] { return s.Find("ball launch Target", turn) >= 0; }));
    const int arrival = s.Find("kick trigger", turn);
    ASSERT_GE(arrival, 0);
    EXPECT_LT(s.Find("tap Tile", turn), arrival) << "the tap came during the flight";
    EXPECT_EQ(s.Find("time DoSlowMotion"), -1);
    const auto& launch = At(s, "ball launch Target", turn);
    EXPECT_EQ(launch.timeScale, 1.0f);
    EXPECT_NEAR(launch.time - s.events[static_cast<std::size_t>(arrival)].time, 0.3, kFrame + 1e-6);
}

TEST_F(KickTest, ATapAfterTheArrivalRestoresTimeAndKicks) {
    MatchScene s(harness, OpponentFirst());
    s.Play();
    ASSERT_TRUE(s.RunUntil([&] { return s.Find("time DoSlowMotion") >= 0; }));
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.05f);
    EXPECT_FLOAT_EQ(engine::Time::FixedDeltaTime(), 0.001f);
    harness.Frames(45);  // 0.75 s of real time to think
    const int row = s.match.board->Board().At(0, 2) == TicTacToeTileState::Empty ? 0 : 2;
    s.TapTile(row, 2);
    const std::uint64_t tapFrame = harness.NextFrame();
    harness.Frames(1);
    ASSERT_GE(s.Find("tap Tile"), 0);
    harness.Frames(1);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f) << "on the first frame after the tap";
    EXPECT_FLOAT_EQ(engine::Time::FixedDeltaTime(), 0.02f);
    const auto& real = At(s, "time DoRealTime");
    EXPECT_LE(real.frame, tapFrame + 1);
    ASSERT_TRUE(s.RunUntil([&] { return s.Count("ball launch Target") == 2; }));
    const int kick = s.Find("player kick");
    ASSERT_GE(kick, 0);
    // Chosen with about 2.2 s left: the kick keeps its full delay.
    int second = s.Find("ball launch Target", s.Find("ball launch Target") + 1);
    EXPECT_NEAR(s.events[static_cast<std::size_t>(second)].time -
                    s.events[static_cast<std::size_t>(kick)].time,
                0.3, kFrame + 1e-6);
    EXPECT_EQ(s.level->LevelState, MzLevelState::Progress);
}

TEST_F(KickTest, NoTapWithinThreeSecondsOfRealTimeLosesTheLevel) {
    MatchScene s(harness, OpponentFirst());
    s.Play();
    ASSERT_TRUE(s.RunUntil([&] { return s.Find("time DoSlowMotion") >= 0; }));
    const auto slow = At(s, "time DoSlowMotion");
    ASSERT_TRUE(s.RunUntil([&] { return s.level->LevelState == MzLevelState::End; }, 5));
    const auto& real = At(s, "time DoRealTime");
    // Three seconds of real time, while the game ran at a twentieth of that.
    EXPECT_NEAR(real.unscaledTime - slow.unscaledTime, 3.0, 2 * kFrame);
    EXPECT_NEAR(real.time - slow.time, 0.15, 0.01);
    EXPECT_LT(s.Find("select off", s.Find("time DoSlowMotion")), s.Find("time DoRealTime"));
    EXPECT_EQ(s.Find("player kick"), -1);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_FLOAT_EQ(engine::Time::FixedDeltaTime(), 0.02f);
    EXPECT_FALSE(s.match.clickToSelect->isEnabled);
    // A tap now changes nothing.
    s.TapTile(1, 1);
    harness.Frames(30);
    EXPECT_EQ(s.Find("tap Tile"), -1);
    EXPECT_FALSE(s.match.player->HasTarget);
}

TEST_F(KickTest, TheFirstTapOfAMatchTheOpponentOpenedWaitsForTheBall) {
    MatchScene s(harness, OpponentFirst());
    s.Play();
    ASSERT_TRUE(s.RunUntil([&] { return TicTacToeMatchManager::IsPlayerTurn(); }));
    const auto free = s.match.board->GetEmptyCells();
    s.TapTile(free[0].row, free[0].column);
    harness.Frames(2);
    EXPECT_TRUE(s.match.player->HasTarget);
    EXPECT_EQ(s.Count("ball launch Target"), 1) << "only the opponent's kick so far";
    // A second tap while a tile is chosen changes nothing.
    s.TapTile(free[1].row, free[1].column);
    harness.Frames(2);
    EXPECT_EQ(s.Count("tap Tile"), 1);
}

TEST_F(KickTest, TheOpponentOpensTwoSecondsIntoProgressPlusItsKickDelay) {
    MatchScene s(harness, OpponentFirst());
    s.Play();
    ASSERT_TRUE(s.RunUntil([&] { return s.Find("ball launch Target") >= 0; }));
    const auto& progress = At(s, "level Progress");
    EXPECT_GE(s.Find("opponent kick 2"), 0);
    EXPECT_NEAR(At(s, "ball launch Target").time - progress.time, 2.3, 2 * kFrame);
    EXPECT_EQ(s.Find("select on", s.Find("level Progress")), -1) << "no tapping before the turn";
}

TEST_F(KickTest, TheBallLeavesAKickTriggerAtSevenUnitsPerSecond) {
    MatchScene s(harness, OpponentFirst());
    TicTacToeBall* ball = s.match.ball.Get();
    // The slow-motion request comes right after the trigger has set the ball's speed.
    glm::vec3 atArrival{0.0f};
    std::vector<tttest::Published> unused;
    harness.CreateObject("Probe").AddComponent<tttest::EventTap<MzGlobalTimeManagerEvent>>(
        unused, [&](const MzGlobalTimeManagerEvent& e) {
            if (e.Event == GlobalTimeEvents::DoSlowMotion) atArrival = ball->GetCurrentVelocity();
            return std::string();
        });
    s.Play();
    ASSERT_TRUE(s.RunUntil([&] { return s.Find("time DoSlowMotion") >= 0; }));
    EXPECT_NEAR(glm::length(atArrival), 7.0f, 1e-3f);
    EXPECT_LT(atArrival.z, 0.0f) << "still heading away from the board";
}

}  // namespace
