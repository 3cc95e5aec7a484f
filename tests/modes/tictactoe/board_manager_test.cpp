/*
 * Drives the board manager through its two ways of placing a symbol and checks what becomes of the
 * match. SimulateMove tries a cell and decides nothing, while SetVirtualState plays for real: it
 * writes the cell, looks for a line or a full board, publishes the line and reports the outcome.
 * The journal keeps these events in order, so tests compare plain text lines.
 */
#include <gtest/gtest.h>

#include "board_fixture.h"

namespace {

using tttest::BoardTest;
using S = TicTacToeTileState;

TEST_F(BoardTest, CollectsItsTilesAndFindsThemByCell) {
    EXPECT_EQ(board->GetEmptyCells().size(), 9u);
    for (TicTacToeTile* tile : scene.tiles) {
        EXPECT_EQ(board->CellToTile(tile->Cell.row, tile->Cell.column), tile);
        EXPECT_EQ(board->CellToTransform(tile->Cell.row, tile->Cell.column), &tile->GetTransform());
    }
    // Cells outside the grid give null, for a row too high as for a column too low.
    EXPECT_EQ(board->CellToTile(3, 0), nullptr);
    EXPECT_EQ(board->CellToTransform(0, -1), nullptr);
}

// The real move that completes a line: the outcome, the line published and the log line.
TEST(BoardManagerTest, ARealMoveDecidesTheMatchInWinOrder) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;  // before the move
        ::Cell move;
        S state;
        std::vector<std::string> journal;
        const char* log;
    };
    // In the first case column 0 is complete before the move, but filling decides nothing;
    // afterwards row 0 is reported because rows are searched first.
    const std::vector<Case> cases = {
        {"player's row 0 beats column 0",
         {"X.X", "X..", "X.."},
         {0, 1},
         S::PlayerFilled,
         {"line Line00 Line01 Line02", "complete"},
         "Player Wins"},
        {"anti-diagonal listed from its top right",
         {"...", ".X.", "X.."},
         {0, 2},
         S::PlayerFilled,
         {"line Line02 Line11 Line20", "complete"},
         "Player Wins"},
        // Both evaluations find the opponent's line, so it is published twice.
        {"opponent's column",
         {".O.", ".O.", "..."},
         {2, 1},
         S::OpponentFilled,
         {"line Line01 Line11 Line21", "line Line01 Line11 Line21", "failed"},
         "Opponent Wins"},
        {"both have a line: the player's counts",
         {"OOO", "XX.", "..."},
         {1, 2},
         S::PlayerFilled,
         {"line Line10 Line11 Line12", "complete"},
         "Player Wins"},
        {"full board without a line",
         {"XOX", "XOO", "OX."},
         {2, 2},
         S::PlayerFilled,
         {"draw"},
         nullptr},
        {"the match goes on", {"X..", "...", "..."}, {1, 1}, S::OpponentFilled, {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh scene, since a level accepts a single outcome and journal lines
        // would carry over.
        mztest::EngineHarness h;
        tttest::BoardScene s(h);
        s.Fill(c.rows);
        s.board->SetVirtualState(c.move, c.state);
        EXPECT_EQ(h.journal.Lines(), c.journal);
        if (c.log) {
            EXPECT_TRUE(h.Log().Contains(c.log));
        }
        EXPECT_EQ(s.board->Board().At(c.move), c.state);
    }
}

TEST_F(BoardTest, ARealMoveOverwritesTheOtherSidesCell) {
    scene.Fill({"O..", "...", "..."});
    // The override rule is off, yet the cell is overwritten: a real move does not make the
    // occupied check that a simulated one does.
    board->SetVirtualState({0, 0}, S::PlayerFilled);
    EXPECT_EQ(board->Board().At(0, 0), S::PlayerFilled);
    EXPECT_TRUE(harness.journal.Lines().empty());
}

TEST_F(BoardTest, TheOverrideRuleNeverDeclaresADraw) {
    scene.match->OverrideAvailable = true;
    // The same board and move end in a draw when the rule is off. With it on, the player's five
    // cells become the free ones.
    scene.Fill({"XOX", "XOO", "OX."});
    board->SetVirtualState({2, 2}, S::PlayerFilled);
    EXPECT_TRUE(harness.journal.Lines().empty());
    EXPECT_EQ(board->GetEmptyCells(),
              (std::vector<::Cell>{{0, 0}, {0, 2}, {1, 0}, {2, 1}, {2, 2}}));
    // The AI may now try the player's cells; the try goes through and is taken back.
    const auto before = scene.Snapshot();
    board->SimulateMove(0, 0, S::OpponentFilled);
    EXPECT_TRUE(harness.Log().Contains("Cell is already occupied."));
    EXPECT_EQ(board->Board().At(0, 0), S::OpponentFilled);
    board->UndoMove(0, 0);
    EXPECT_EQ(scene.Snapshot(), before);
}

TEST_F(BoardTest, ASimulatedCheckNeverPublishesALine) {
    scene.Fill({"XXX", "OO.", "..."});
    EXPECT_EQ(board->CheckWinCondition(true), S::PlayerFilled);
    EXPECT_TRUE(harness.journal.Lines().empty());
    // The flag marks a check as part of a simulation: the winner returned is the same, but only a
    // call with false publishes the line.
    EXPECT_EQ(board->CheckWinCondition(false), S::PlayerFilled);
    EXPECT_EQ(harness.journal.Lines(), std::vector<std::string>{"line Line00 Line01 Line02"});
}

TEST_F(BoardTest, OnlyTheFirstOutcomeOfALevelCounts) {
    scene.Fill({"XX.", "OO.", "..."});
    board->SetVirtualState({0, 2}, S::PlayerFilled);
    // Both rows are now complete and the player's counts again, so it is the level, already at
    // End, that drops the second outcome.
    board->SetVirtualState({1, 2}, S::OpponentFilled);
    EXPECT_EQ(harness.journal.Count("complete"), 1);
    EXPECT_EQ(harness.journal.Count("failed"), 0);
    EXPECT_EQ(scene.level->LevelState, MzLevelState::End);
}

}  // namespace
