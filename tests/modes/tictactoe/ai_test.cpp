/*
 * Checks which cell the tic-tac-toe opponent picks at each difficulty. Boards are filled through
 * the shared scene, and MakeAITurn returns the transform of the chosen cell, or null when there is
 * none, without playing it. Medium and Hard look for a win or a block and must leave the board as
 * they found it, which two tests confirm with snapshots.
 */
#include "modes/tictactoe/ai.h"

#include <gtest/gtest.h>

#include <set>

#include "board_fixture.h"
#include "flow/game_manager.h"
#include "platform/random/random.h"

namespace {

using Difficulty = TicTacToeAI::DifficultyLevel;
using S = TicTacToeTileState;

class AITest : public tttest::BoardTest {
  protected:
    TicTacToeAI& AddAI(Difficulty difficulty) {
        auto& ai = harness.CreateObject("AI").AddComponent<TicTacToeAI>();
        // The component sets its difficulty from the level number when it starts, so this frame
        // has to pass before the test writes its own value; otherwise that value would be
        // overwritten.
        harness.Frames(1);
        ai.difficultyLevel = difficulty;
        return ai;
    }
    engine::Transform* TileAt(int r, int c) { return board->CellToTransform(r, c); }
};

TEST_F(AITest, DifficultyFollowsTheLevelNumber) {
    const std::pair<int, Difficulty> table[] = {{1, Difficulty::Easy},   {3, Difficulty::Easy},
                                                {4, Difficulty::Medium}, {5, Difficulty::Medium},
                                                {6, Difficulty::Hard},   {20, Difficulty::Hard}};
    for (auto [levelNumber, expected] : table) {
        MzGameManager::SetLevelNumber(levelNumber);
        auto& ai = harness.CreateObject("AI").AddComponent<TicTacToeAI>();
        // Starts from a value that differs from the expected one, so the check passes only if the
        // component wrote it: Easy where Hard is expected, Hard otherwise.
        ai.difficultyLevel = Difficulty::Hard == expected ? Difficulty::Easy : Difficulty::Hard;
        harness.Frames(1);
        EXPECT_EQ(ai.difficultyLevel, expected) << "level " << levelNumber;
    }
}

TEST_F(AITest, SmartMovesWinFirstThenBlockInRowMajorOrder) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        ::Cell expected;
    };
    // In the first case (1, 2) completes the opponent's middle row, while (0, 2) would only block
    // the player's top row. Where several cells qualify, the first in row-major order is taken, as
    // with (0, 1) in the second case.
    const Case cases[] = {
        {"its own win beats the block", {"XX.", "OO.", "..."}, {1, 2}},
        {"the first of two wins", {"O.O", "...", "O.O"}, {0, 1}},
        {"blocks the player's line", {"XX.", ".O.", "..."}, {0, 2}},
        {"the first of two blocks", {"X.X", "...", "X.O"}, {0, 1}},
        {"blocks a diagonal", {"X..", ".X.", "O.."}, {2, 2}},
    };
    for (Difficulty difficulty : {Difficulty::Medium, Difficulty::Hard}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            mztest::EngineHarness h;
            tttest::BoardScene s(h);
            auto& ai = h.CreateObject("AI").AddComponent<TicTacToeAI>();
            h.Frames(1);
            ai.difficultyLevel = difficulty;
            s.Fill(c.rows);
            EXPECT_EQ(ai.MakeAITurn(), s.board->CellToTransform(c.expected.row, c.expected.column));
        }
    }
}

TEST_F(AITest, SmartMovesNeverLeaveTheBoardChanged) {
    auto& ai = AddAI(Difficulty::Hard);
    engine::Random::Seed(11);
    for (int round = 0; round < 200; ++round) {
        // A fresh random position of real moves, with the override rule on for every other one.
        scene.match->OverrideAvailable = round % 2 == 1;
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) {
                const int pick = engine::Random::Range(0, 3);
                board->UndoMove(r, c);  // nothing is saved, so this empties the cell
                if (pick > 0) board->SimulateMove(r, c, static_cast<S>(pick));
            }
        const auto before = scene.Snapshot();
        // Together with the override rule this gives four combinations: rounds 0 and 1 are Medium,
        // 2 and 3 are Hard, and the rule is on in the odd ones.
        ai.difficultyLevel = round % 4 < 2 ? Difficulty::Medium : Difficulty::Hard;
        engine::Transform* choice = ai.MakeAITurn();
        ASSERT_EQ(scene.Snapshot(), before) << "round " << round;
        // A saved state left behind would be written into the first cell that the next round
        // undoes.
        EXPECT_EQ(board->LastSavedState(), S::Empty);
        const auto free = board->GetEmptyCells();
        if (free.empty()) {
            EXPECT_EQ(choice, nullptr);
        } else {
            bool listed = false;
            for (const ::Cell& c : free)
                listed |= choice == board->CellToTransform(c.row, c.column);
            EXPECT_TRUE(listed) << "round " << round;
        }
    }
}

TEST_F(AITest, EasyPlaysAnyFreeCellAndMayLeaveAWinOpen) {
    auto& ai = AddAI(Difficulty::Easy);
    scene.Fill({"XX.", "OX.", "O.."});
    std::set<engine::Transform*> seen;
    // (1, 2) blocks nothing, while (0, 2), (2, 1) and (2, 2) each stop a player's line, so its
    // appearance shows that Easy is not limited to blocks. Comparing whole sets also rules out
    // null and occupied cells.
    engine::Random::Seed(5);
    for (int i = 0; i < 200; ++i) seen.insert(ai.MakeAITurn());
    // Every free cell comes up, the winning and the blocking ones among them.
    const std::set<engine::Transform*> free{TileAt(0, 2), TileAt(1, 2), TileAt(2, 1), TileAt(2, 2)};
    EXPECT_EQ(seen, free);
}

TEST_F(AITest, NoFreeCellGivesNoMove) {
    scene.Fill({"XOX", "XOO", "OXX"});
    for (Difficulty d : {Difficulty::Easy, Difficulty::Medium, Difficulty::Hard}) {
        auto& ai = AddAI(d);
        EXPECT_EQ(ai.MakeAITurn(), nullptr);
    }
}

TEST_F(AITest, UnderTheOverrideRuleAFullBoardOffersThePlayersCells) {
    scene.match->OverrideAvailable = true;
    scene.Fill({"XOX", "OOX", "XXO"});
    auto& ai = AddAI(Difficulty::Hard);
    // The first of the player's cells that completes a line of the opponent's: the diagonal.
    EXPECT_EQ(ai.MakeAITurn(), TileAt(0, 0));
    // A try on a player's cell has to be undone to PlayerFilled, not to Empty.
    EXPECT_EQ(scene.Snapshot(),
              (std::vector<S>{S::PlayerFilled, S::OpponentFilled, S::PlayerFilled,
                              S::OpponentFilled, S::OpponentFilled, S::PlayerFilled,
                              S::PlayerFilled, S::PlayerFilled, S::OpponentFilled}));
}

}  // namespace
