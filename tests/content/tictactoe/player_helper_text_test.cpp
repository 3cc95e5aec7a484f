#include "modes/tictactoe/player_helper_text.h"

#include <gtest/gtest.h>

#include "flow/game_manager.h"
#include "match_fixture.h"
#include "modes/tictactoe/match_manager.h"
#include "modes/tictactoe/player.h"
#include "platform/random/random.h"
#include "toolkit/input/click_to_select.h"

namespace {

using tttest::MatchScene;

class HintTest : public mztest::EngineTest {
  protected:
    void SetUp() override { engine::Random::Seed(8); }
    bool Shown(const MatchScene& s) const { return s.match.hint->ActiveSelf(); }
    // Runs until the player may tap (or the level ends), then taps the first free cell.
    void PlayerTurn(MatchScene& s) {
        ASSERT_TRUE(s.RunUntil([&] {
            return s.level->LevelState == MzLevelState::End ||
                   (TicTacToeMatchManager::IsPlayerTurn() && s.match.clickToSelect->isEnabled &&
                    !s.match.player->HasTarget);
        }));
    }
    void Tap(MatchScene& s) {
        const auto free = s.match.board->GetEmptyCells();
        s.TapTile(free.front().row, free.front().column);
        harness.Frames(2);
    }
};

TEST_F(HintTest, OnLevelTwoItShowsAtTheStartOnlyUntilTheFirstTap) {
    MzGameManager::SetLevelNumber(2);
    MatchScene s(harness, {}, true);
    harness.Frames(3);
    EXPECT_FALSE(Shown(s)) << "not before 0.1 s";
    harness.Seconds(0.1);
    EXPECT_TRUE(Shown(s));
    s.Play();
    EXPECT_TRUE(Shown(s));
    PlayerTurn(s);
    Tap(s);
    EXPECT_FALSE(Shown(s));
    // Later turns of the player do not bring it back.
    for (int turn = 0; turn < 2 && s.level->LevelState != MzLevelState::End; ++turn) {
        ASSERT_TRUE(s.RunUntil([&] { return !TicTacToeMatchManager::IsPlayerTurn(); }));
        PlayerTurn(s);
        EXPECT_FALSE(Shown(s));
        if (s.level->LevelState != MzLevelState::End) Tap(s);
    }
}

TEST_F(HintTest, OnLevelOneItComesBackOnEachPlayerTurn) {
    MzGameManager::SetLevelNumber(1);
    MatchScene s(harness, {}, true);
    s.Play();
    EXPECT_TRUE(Shown(s));
    PlayerTurn(s);
    Tap(s);
    EXPECT_FALSE(Shown(s)) << "the tap hides it";
    ASSERT_TRUE(s.RunUntil([&] { return !TicTacToeMatchManager::IsPlayerTurn(); }));
    EXPECT_FALSE(Shown(s)) << "hidden on the opponent's turn";
    ASSERT_TRUE(s.RunUntil([&] { return TicTacToeMatchManager::IsPlayerTurn(); }));
    EXPECT_TRUE(Shown(s)) << "back on the player's turn";
}

TEST_F(HintTest, AWonOrLostEndHidesItADrawDoesNot) {
    MzGameManager::SetLevelNumber(1);
    for (const char* outcome : {"complete", "failed", "draw"}) {
        mztest::EngineHarness h;
        MatchScene s(h, {}, true);
        h.Seconds(0.2);
        ASSERT_TRUE(s.match.hint->ActiveSelf());
        const std::string o = outcome;
        if (o == "complete") s.level->LevelComplete();
        if (o == "failed") s.level->LevelFailed();
        if (o == "draw") s.level->LevelDraw();
        EXPECT_EQ(s.match.hint->ActiveSelf(), o == "draw") << outcome;
    }
}

}  // namespace
