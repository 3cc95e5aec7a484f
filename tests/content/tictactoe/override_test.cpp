#include <gtest/gtest.h>

#include "match_fixture.h"
#include "modes/tictactoe/match_manager.h"
#include "modes/tictactoe/player.h"
#include "modes/tictactoe/symbol_holder.h"
#include "platform/physics/collider.h"
#include "platform/random/random.h"
#include "toolkit/input/click_to_select.h"

namespace {

using tttest::MatchScene;
using S = TicTacToeTileState;

content::TicTacToeSetup WithOverride(bool on) {
    content::TicTacToeSetup setup;
    setup.overrideAvailable = on;
    return setup;
}

// The player opens on the centre; returns the cell the opponent answered with once the ball is
// back at the player's feet (in slow motion, waiting for the tap).
::Cell OpenAndWaitForTheAnswer(MatchScene& s) {
    s.Play();
    s.TapTile(1, 1);
    EXPECT_TRUE(s.RunUntil([&] { return s.Count("time DoSlowMotion") == 1; }));
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            if (s.match.board->Board().At(r, c) == S::OpponentFilled) return {r, c};
    ADD_FAILURE() << "the opponent marked no cell";
    return {0, 0};
}

bool Armed(const TicTacToeTile& tile) {
    return tile.GetGameObject().GetComponent<engine::Collider>()->Enabled();
}

TEST(OverrideRuleTest, WithoutItAHitTileStaysOutOfPlay) {
    engine::Random::Seed(4);
    mztest::EngineHarness h;
    MatchScene s(h, WithOverride(false));
    const ::Cell theirs = OpenAndWaitForTheAnswer(s);
    EXPECT_FALSE(Armed(*s.match.Tile(1, 1)));
    EXPECT_FALSE(Armed(*s.match.Tile(theirs.row, theirs.column)));
    // Neither filled tile can be chosen.
    s.TapTile(theirs.row, theirs.column);
    h.Frames(2);
    s.TapTile(1, 1);
    h.Frames(2);
    EXPECT_EQ(s.Count("tap Tile"), 1);
    EXPECT_FALSE(s.match.player->HasTarget);
}

TEST(OverrideRuleTest, WithItTilesRearmAndTheBallTakesOverTheOtherSidesTile) {
    engine::Random::Seed(4);
    mztest::EngineHarness h;
    MatchScene s(h, WithOverride(true));
    const ::Cell theirs = OpenAndWaitForTheAnswer(s);
    // The ball reached the player's kick trigger: every tile is armed again.
    for (const auto& tile : s.match.tiles) EXPECT_TRUE(Armed(*tile));

    TicTacToeTile& taken = *s.match.Tile(theirs.row, theirs.column);
    auto* symbols = taken.GetGameObject().GetComponentInChildren<TicTacToeSymbolHolder>(true);
    ASSERT_TRUE(symbols->enemySymbol->ActiveSelf());
    s.TapTile(theirs.row, theirs.column);
    ASSERT_TRUE(s.RunUntil([&] { return s.Count("ball launch Target") == 3; }));
    ASSERT_TRUE(s.RunUntil([&] { return s.Count("turn Opponent") == 2; }));
    EXPECT_EQ(taken.TileState, S::PlayerFilled);
    EXPECT_EQ(s.match.board->Board().At(theirs), S::PlayerFilled);
    EXPECT_TRUE(symbols->playerSymbol->ActiveSelf());
    EXPECT_FALSE(symbols->enemySymbol->ActiveSelf());
}

}  // namespace
