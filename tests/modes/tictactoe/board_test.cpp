/*
 * Tests the grid alone, without a scene: which cells are free, how lines are found, and how a move
 * is tried and taken back. Boards are written as rows of characters and compared as flat lists of
 * states, read row by row. The board remembers the state covered by one tried move, so a Simulate
 * that went through has to be followed by Undo on the same cell before the next try.
 */
#include "modes/tictactoe/board.h"

#include <gtest/gtest.h>

#include <string>
#include <unordered_set>
#include <vector>

#include "platform/core/log.h"

namespace {

using S = TicTacToeTileState;

// Rows of 'X' (player), 'O' (opponent) and '.' (empty).
TicTacToeBoard Board(const std::vector<std::string>& rows) {
    // The number of rows sets the grid size, which lets the last test build a two by two board.
    // Set writes without the occupied check that Simulate makes.
    TicTacToeBoard board(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r)
        for (int c = 0; c < static_cast<int>(rows[r].size()); ++c) {
            const char ch = rows[r][c];
            board.Set(Cell(r, c), ch == 'X'   ? S::PlayerFilled
                                  : ch == 'O' ? S::OpponentFilled
                                              : S::Empty);
        }
    return board;
}

std::vector<S> Snapshot(const TicTacToeBoard& b) {
    std::vector<S> out;
    for (int r = 0; r < b.Size(); ++r)
        for (int c = 0; c < b.Size(); ++c) out.push_back(b.At(r, c));
    return out;
}

TEST(CellTest, EqualityAndHashFollowRowAndColumn) {
    EXPECT_TRUE(Cell(1, 2).Equals(Cell(1, 2)));
    EXPECT_FALSE(Cell(1, 2).Equals(Cell(2, 1)));
    EXPECT_EQ(Cell(1, 2).GetHashCode(), Cell(1, 2).GetHashCode());
    std::unordered_set<Cell> all;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) all.insert(Cell(r, c));
    // Nine entries show that no two cells compare equal. The hash check that follows asks for
    // more: swapping row and column has to change the hash.
    EXPECT_EQ(all.size(), 9u);
    EXPECT_NE(Cell(0, 1).GetHashCode(), Cell(1, 0).GetHashCode());
}

TEST(TicTacToeBoardTest, ANewBoardListsNineFreeCellsRowByRow) {
    const TicTacToeBoard board;
    const std::vector<Cell> expected{Cell(0, 0), Cell(0, 1), Cell(0, 2), Cell(1, 0), Cell(1, 1),
                                     Cell(1, 2), Cell(2, 0), Cell(2, 1), Cell(2, 2)};
    EXPECT_EQ(board.EmptyCells(false), expected);
    // The flag makes no difference as long as a cell is Empty.
    EXPECT_EQ(board.EmptyCells(true), expected);
    EXPECT_EQ(board.LastSavedState(), S::Empty);
}

TEST(TicTacToeBoardTest, FreeCellsUnderTheOverrideRule) {
    const auto full = Board({"XOX", "XOO", "OXX"});
    EXPECT_TRUE(full.EmptyCells(false).empty());
    // No Empty cell left: the player's cells, row-major, never the opponent's.
    EXPECT_EQ(full.EmptyCells(true),
              (std::vector<Cell>{Cell(0, 0), Cell(0, 2), Cell(1, 0), Cell(2, 1), Cell(2, 2)}));
    // One Empty cell among player cells: only that one.
    const auto oneFree = Board({"XOX", "XO.", "OXX"});
    EXPECT_EQ(oneFree.EmptyCells(true), std::vector<Cell>{Cell(1, 2)});
}

TEST(TicTacToeBoardTest, LinesAreFoundInWinOrder) {
    using L = TicTacToeBoard::Line;
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        S state;
        std::optional<L> line;
    };
    // The search goes through rows, columns, the main diagonal and then the anti-diagonal. In the
    // column case X also holds both diagonals, yet column 2 is returned. A line's cells are
    // compared in order, so direction counts: the anti-diagonal runs from (0, 2) to (2, 0).
    const Case cases[] = {
        {"row 0 before column 0",
         {"XXX", "X..", "X.."},
         S::PlayerFilled,
         L{Cell(0, 0), Cell(0, 1), Cell(0, 2)}},
        {"lower row",
         {"O..", "...", "OOO"},
         S::OpponentFilled,
         L{Cell(2, 0), Cell(2, 1), Cell(2, 2)}},
        {"column before diagonal",
         {"X.X", ".XX", "X.X"},
         S::PlayerFilled,
         L{Cell(0, 2), Cell(1, 2), Cell(2, 2)}},
        {"main before anti-diagonal",
         {"X.X", ".X.", "X.X"},
         S::PlayerFilled,
         L{Cell(0, 0), Cell(1, 1), Cell(2, 2)}},
        {"anti-diagonal from its top right",
         {"..O", ".O.", "O.."},
         S::OpponentFilled,
         L{Cell(0, 2), Cell(1, 1), Cell(2, 0)}},
        {"other side's line is not ours", {"XXX", "O.O", "..."}, S::OpponentFilled, std::nullopt},
        {"full board without a line", {"XOX", "XOO", "OXX"}, S::PlayerFilled, std::nullopt},
        {"empty cells never form a line", {"...", "...", "..."}, S::PlayerFilled, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(Board(c.rows).FindLine(c.state), c.line) << c.name;
}

TEST(TicTacToeBoardTest, SetOverwritesAndRefusesCellsOutsideTheGrid) {
    TicTacToeBoard board;
    board.Set(Cell(1, 1), S::PlayerFilled);
    // True means that the cell was written, even over the other side's symbol; false leaves the
    // grid as it was.
    EXPECT_TRUE(board.Set(Cell(1, 1), S::OpponentFilled));
    EXPECT_EQ(board.At(1, 1), S::OpponentFilled);
    const auto before = Snapshot(board);
    EXPECT_FALSE(board.Set(Cell(3, 0), S::PlayerFilled));
    EXPECT_FALSE(board.Set(Cell(0, -1), S::PlayerFilled));
    EXPECT_EQ(Snapshot(board), before);
}

TEST(TicTacToeBoardTest, SimulateAndUndoTakeBackOneMove) {
    engine::LogCapture log;
    auto board = Board({"X..", "...", "..O"});
    const auto before = Snapshot(board);

    board.Simulate(1, 1, S::OpponentFilled, false);
    EXPECT_EQ(board.At(1, 1), S::OpponentFilled);
    // The cell was empty before the try, so the state kept for the undo is Empty too.
    EXPECT_EQ(board.LastSavedState(), S::Empty);
    board.Undo(1, 1);
    EXPECT_EQ(Snapshot(board), before);
    EXPECT_EQ(board.LastSavedState(), S::Empty);

    // Occupied, no override: logged, grid and saved state untouched.
    board.Simulate(0, 0, S::OpponentFilled, false);
    EXPECT_TRUE(log.Contains("Cell is already occupied."));
    // A refused try must not be undone: the saved state is still Empty, and Undo would write that
    // over the X.
    EXPECT_EQ(Snapshot(board), before);

    // Occupied, override: logged and made; undo restores the player's cell.
    log.Clear();
    board.Simulate(0, 0, S::OpponentFilled, true);
    EXPECT_TRUE(log.Contains("Cell is already occupied."));
    EXPECT_EQ(board.At(0, 0), S::OpponentFilled);
    EXPECT_EQ(board.LastSavedState(), S::PlayerFilled);
    board.Undo(0, 0);
    EXPECT_EQ(Snapshot(board), before);

    // A second undo does not know better: it writes Empty.
    board.Undo(0, 0);
    // The first undo reset the saved state to Empty, so the X is lost here. A try can be taken
    // back once.
    EXPECT_EQ(board.At(0, 0), S::Empty);
}

TEST(TicTacToeBoardTest, CoordinatesOutsideTheGridAreRefused) {
    engine::LogCapture log;
    TicTacToeBoard board;
    const auto before = Snapshot(board);
    // The four pairs step over each edge of the grid once. The override flag is on, which shows
    // that it does not lift the bounds check.
    for (auto [r, c] : {std::pair{-1, 0}, {0, -1}, {3, 0}, {0, 3}}) {
        log.Clear();
        board.Simulate(r, c, S::PlayerFilled, true);
        EXPECT_TRUE(log.Contains("Invalid cell coordinates.")) << r << "," << c;
        log.Clear();
        board.Undo(r, c);
        EXPECT_TRUE(log.Contains("Invalid cell coordinates.")) << r << "," << c;
    }
    EXPECT_EQ(Snapshot(board), before);
}

TEST(TicTacToeBoardTest, AGridTooSmallForALineNeverWins) {
    // Rows, columns and diagonals are all full of X, but a line takes three cells.
    auto board = Board({"XX", "XX"});
    EXPECT_EQ(board.FindLine(S::PlayerFilled), std::nullopt);
    EXPECT_TRUE(board.EmptyCells(false).empty());
}

}  // namespace
