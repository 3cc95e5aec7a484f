#include "modes/tictactoe/match_manager.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "flow/game_manager.h"
#include "match_fixture.h"
#include "modes/tictactoe/target.h"
#include "platform/random/random.h"

namespace {

using tttest::MatchScene;
using Agents = TicTacToeMatchManager::MatchAgents;

content::TicTacToeSetup RandomFirst() {
    content::TicTacToeSetup setup;
    setup.randomTurn = true;
    return setup;
}

float FirstDraw(std::uint32_t seed) {
    engine::Random::Seed(seed);
    return engine::Random::Value();
}

TEST(MatchFirstTurnTest, ARandomFirstTurnOnLevelOneIsAlwaysThePlayersAndDrawsNothing) {
    for (std::uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
        mztest::EngineHarness h;
        MzGameManager::SetLevelNumber(1);
        const float expectedNext = FirstDraw(seed);
        engine::Random::Seed(seed);
        MatchScene s(h, RandomFirst());
        h.Frames(1);
        EXPECT_EQ(s.match.match->FirstTurn, Agents::Player);
        EXPECT_EQ(TicTacToeMatchManager::AgentTurn(), Agents::Player);
        EXPECT_EQ(engine::Random::Value(), expectedNext) << "no draw was made";
        EXPECT_EQ(s.events[static_cast<std::size_t>(s.Find("turn "))].text, "turn Player");
    }
}

TEST(MatchFirstTurnTest, ARandomFirstTurnLaterDrawsOnceAboveOneHalfForTheOpponent) {
    int opponentFirst = 0;
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        mztest::EngineHarness h;
        MzGameManager::SetLevelNumber(2);
        const Agents expected = FirstDraw(seed) > 0.5f ? Agents::Opponent : Agents::Player;
        engine::Random::Seed(seed);
        MatchScene s(h, RandomFirst());
        h.Frames(2);
        EXPECT_EQ(s.match.match->FirstTurn, expected) << "seed " << seed;
        EXPECT_EQ(TicTacToeMatchManager::AgentTurn(), expected);
        // The ball lies in front of the kicker who opens.
        const glm::vec3 ballAt = s.match.ball->GetTransform().Position();
        const glm::vec3 wanted = expected == Agents::Opponent ? s.match.match->opponentBallPos
                                                              : s.match.match->playerBallPos;
        EXPECT_NEAR(ballAt.x, wanted.x, 1e-3f);
        EXPECT_NEAR(ballAt.z, wanted.z, 1e-3f);
        opponentFirst += expected == Agents::Opponent ? 1 : 0;
    }
    EXPECT_GT(opponentFirst, 0);
    EXPECT_LT(opponentFirst, 12);
}

TEST(MatchFirstTurnTest, WithoutRandomTurnTheScenesFirstTurnHoldsOnEveryLevel) {
    for (int levelNumber : {1, 2, 7}) {
        mztest::EngineHarness h;
        MzGameManager::SetLevelNumber(levelNumber);
        content::TicTacToeSetup setup;
        setup.firstTurn = Agents::Opponent;
        MatchScene s(h, setup);
        h.Frames(1);
        EXPECT_EQ(s.match.match->FirstTurn, Agents::Opponent);
        EXPECT_EQ(TicTacToeMatchManager::AgentTurn(), Agents::Opponent);
        EXPECT_EQ(s.events[static_cast<std::size_t>(s.Find("turn "))].text, "turn Opponent");
    }
}

class MatchManagerTest : public mztest::EngineTest {
  protected:
    MatchScene s{harness, {}};
    void SetUp() override { harness.Frames(1); }
};

TEST_F(MatchManagerTest, SwitchingToThePlayerReenablesTapsSwitchingAwayDoesNot) {
    TicTacToeMatchManager& match = *s.match.match;
    s.events.clear();
    match.SwitchTurn();
    EXPECT_EQ(TicTacToeMatchManager::AgentTurn(), Agents::Opponent);
    EXPECT_EQ(s.Texts(), std::vector<std::string>{"turn Opponent"});
    // The target now sends the ball back to the player's kick point.
    EXPECT_EQ(s.match.target->CurrentTarget(), match.GetPlayerKickTriggerTransform());
    s.events.clear();
    match.SwitchTurn();
    EXPECT_TRUE(TicTacToeMatchManager::IsPlayerTurn());
    EXPECT_EQ(s.Texts(), (std::vector<std::string>{"turn Player", "select on"}));
    EXPECT_EQ(s.match.target->CurrentTarget(), match.GetOpponentKickTriggerTransform());
}

TEST_F(MatchManagerTest, ASwitchTurnEventReachesOnlyTheSingleton) {
    auto& second = harness.CreateObject("Second Match").AddComponent<TicTacToeMatchManager>();
    // The newest component registered itself; give the slot back to the scene's manager.
    TicTacToeMatchManager::SetInstance(s.match.match.Get());
    harness.Frames(1);
    TicTacToeMatchManager::SetInstance(s.match.match.Get());
    ASSERT_NE(TicTacToeMatchManager::Instance(), &second);
    s.events.clear();
    TicTacToeMatchManagerEvent::SwitchTurn();
    // Exactly one switch: Player to Opponent.
    EXPECT_EQ(s.Count("turn "), 1);
    EXPECT_EQ(TicTacToeMatchManager::AgentTurn(), Agents::Opponent);
}

TEST_F(MatchManagerTest, LevelStatesSwitchTapSelection) {
    s.events.clear();
    for (MzLevelState state : {MzLevelState::Start, MzLevelState::Load, MzLevelState::End})
        MzLevelStateEvent::Trigger(state);
    MzLevelStateEvent::Trigger(MzLevelState::Progress);
    EXPECT_EQ(s.Texts(),
              (std::vector<std::string>{"level Start", "select off", "level Load", "select off",
                                        "level End", "select off", "level Progress", "select on"}));
    EXPECT_THROW(MzLevelStateEvent::Trigger(static_cast<MzLevelState>(4)), std::out_of_range);
}

TEST(MatchLevelStateTest, ProgressWithTheOpponentFirstAsksForItsOpeningKick) {
    mztest::EngineHarness h;
    content::TicTacToeSetup setup;
    setup.firstTurn = Agents::Opponent;
    MatchScene s(h, setup);
    h.Frames(1);
    s.events.clear();
    MzLevelStateEvent::Trigger(MzLevelState::Progress);
    EXPECT_EQ(s.Texts(),
              (std::vector<std::string>{"level Progress", "select off", "opponent kick 2"}));
}

}  // namespace
