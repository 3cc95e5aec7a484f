#pragma once
// The virtual state of the tic-tac-toe board: a size x size grid of tile states, the fixed win
// lines of a 3x3 board and the single saved state that lets the AI take back one tried move.
// The board manager owns one and is the only one that writes real moves into it.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "modes/tictactoe/cell.h"
#include "modes/tictactoe/tile_state.h"

class TicTacToeBoard {
  public:
    // A win line is always three cells long.
    static constexpr int kLineLength = 3;
    using Line = std::array<Cell, kLineLength>;

    explicit TicTacToeBoard(int size = 3);

    // A fresh size x size grid, every cell Empty (a negative size gives an empty grid).
    void Reset(int size);
    int Size() const { return _size; }

    bool InBounds(int row, int column) const;
    // The state of a cell; Empty outside the grid.
    TicTacToeTileState At(int row, int column) const;
    TicTacToeTileState At(const Cell& cell) const { return At(cell.row, cell.column); }
    // Writes a real move, overwriting whatever the cell held. False (nothing written) outside the
    // grid.
    bool Set(const Cell& cell, TicTacToeTileState state);

    // The first line whose three cells all hold `state`, tried in the order rows (top first),
    // columns (left first), main diagonal, anti-diagonal; cells listed in that line's order.
    std::optional<Line> FindLine(TicTacToeTileState state) const;

    // The cells a move may go to, row by row: the Empty ones; with the override rule and no Empty
    // cell left, the player's cells instead (the opponent's are never listed).
    std::vector<Cell> EmptyCells(bool overrideAvailable) const;

    // A tentative move: logs and refuses coordinates outside the grid; logs an occupied cell and
    // refuses it unless the override rule lets it through; otherwise saves the cell's value and
    // writes `state`.
    void Simulate(int row, int column, TicTacToeTileState state, bool overrideAvailable);
    // Takes back the last tentative move: writes the saved value into the cell and clears it.
    void Undo(int row, int column);
    TicTacToeTileState LastSavedState() const { return _lastSavedState; }

  private:
    std::size_t Index(int row, int column) const {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(_size) +
               static_cast<std::size_t>(column);
    }
    bool LineHolds(const Line& line, TicTacToeTileState state) const;

    int _size = 0;
    std::vector<TicTacToeTileState> _cells;
    TicTacToeTileState _lastSavedState = TicTacToeTileState::Empty;
};
