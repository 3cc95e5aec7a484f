#include <gtest/gtest.h>

#include <algorithm>

#include "content/tictactoe/turn_result_text.h"
#include "match_fixture.h"
#include "modes/tictactoe/match_manager.h"
#include "modes/tictactoe/player.h"
#include "platform/device/haptics.h"
#include "platform/random/random.h"
#include "platform/render/text_mesh_3d.h"
#include "toolkit/input/click_to_select.h"

namespace {

using tttest::MatchScene;
using S = TicTacToeTileState;

// Plays a match to its end, the player tapping the first free cell as soon as taps are taken.
void PlayOut(MatchScene& s) {
    int guard = 0;
    while (s.level->LevelState != MzLevelState::End && ++guard < 20) {
        const bool ready = s.RunUntil(
            [&] {
                return s.level->LevelState == MzLevelState::End ||
                       (TicTacToeMatchManager::IsPlayerTurn() && s.match.clickToSelect->isEnabled &&
                        !s.match.player->HasTarget);
            },
            20);
        if (!ready || s.level->LevelState == MzLevelState::End) break;
        const auto free = s.match.board->GetEmptyCells();
        ASSERT_FALSE(free.empty());
        s.TapTile(free.front().row, free.front().column);
        s.harness.Frames(2);
    }
}

// True when `want` appears in `have` in this order (other lines may come between).
::testing::AssertionResult InOrder(const std::vector<std::string>& have,
                                   const std::vector<std::string>& want, std::size_t from = 0) {
    std::size_t i = from;
    for (const std::string& w : want) {
        while (i < have.size() && have[i].rfind(w, 0) != 0) ++i;
        if (i == have.size()) return ::testing::AssertionFailure() << "missing \"" << w << "\"";
        ++i;
    }
    return ::testing::AssertionSuccess();
}

TEST(MatchFlowTest, EachTurnRunsItsEventsInOrderUntilTheBoardDecides) {
    engine::Random::Seed(21);
    mztest::EngineHarness h;
    MatchScene s(h, {});
    s.Play();
    PlayOut(s);
    ASSERT_EQ(s.level->LevelState, MzLevelState::End);
    const auto texts = s.Texts();

    // The opening: the first kicker and the ball, then the level's states.
    EXPECT_TRUE(
        InOrder(texts, {"level Start", "select off", "turn Player", "select on", "ball placed",
                        "level Load", "select off", "level Progress", "select on"}));
    // A player's turn, then the opponent's, from the tap to the ball back at the next kicker.
    EXPECT_TRUE(InOrder(
        texts, {"tap Tile", "tile look", "select off", "ball launch Target", "ball freeze",
                "ball stop", "ball launch Opponent Kick Trigger", "turn Opponent", "kick trigger",
                "opponent kick 0", "ball launch Target", "ball freeze", "ball stop",
                "ball launch Player Kick Trigger", "turn Player", "select on", "kick trigger"}));
    // Every kick reached the board: as many launches at the target as marks on it.
    int marks = 0;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) marks += s.match.board->Board().At(r, c) != S::Empty ? 1 : 0;
    EXPECT_EQ(s.Count("ball launch Target"), marks);
    // The tiles show what the board holds.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(s.match.Tile(r, c)->TileState, s.match.board->Board().At(r, c)) << r << c;
    // The level ended as the board says; after the last kick the board shows the result, not a
    // next turn.
    EXPECT_EQ(s.level->LevelState, MzLevelState::End);
    EXPECT_FALSE(s.match.playerTurnText->ActiveSelf());
    EXPECT_FALSE(s.match.opponentTurnText->ActiveSelf());
    ASSERT_TRUE(s.match.turnResult);
    const engine::TextMesh3D* result = s.match.turnResult->resultTxt.Get();
    ASSERT_TRUE(result && result->GetGameObject().ActiveSelf());
    const char* expected = s.match.board->Board().FindLine(S::PlayerFilled)     ? "You win!"
                           : s.match.board->Board().FindLine(S::OpponentFilled) ? "You lose"
                                                                                : "Draw!";
    EXPECT_EQ(result->Text(), expected);
    // A medium impact on every kick, a rigid one each time the ball reaches the target.
    int medium = 0, rigid = 0;
    for (const auto& play : h.GetEngine().GetSystem<engine::Haptics>().Plays())
        (play.preset == engine::HapticPreset::MediumImpact ? medium : rigid) += 1;
    EXPECT_EQ(medium, s.Count("ball launch Target"));
    EXPECT_EQ(rigid, s.Count("ball freeze"));
    EXPECT_EQ(h.Errors(), std::vector<std::string>{});
}

TEST(MatchFlowTest, AfterTheEndABallInFlightSwitchesOnceMoreAndTheKickersStop) {
    engine::Random::Seed(21);
    mztest::EngineHarness h;
    MatchScene s(h, {});
    s.Play();
    PlayOut(s);
    ASSERT_EQ(s.level->LevelState, MzLevelState::End);
    const int end = s.Find("level End");
    h.Seconds(4);
    // The deciding ball still reaches the target and switches the turn; nobody kicks again.
    EXPECT_EQ(s.Count("turn "), s.Count("ball launch Target") + 1);
    EXPECT_EQ(s.Find("kick trigger", end), -1);
    EXPECT_EQ(s.Find("ball launch Target", end), -1);
}

}  // namespace
