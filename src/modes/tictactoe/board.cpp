/*
 * Keeps the grid as one flat row-by-row array and answers questions about lines and free cells on
 * it. Real moves go through Set(); trial moves go through Simulate() and Undo(), which share one
 * saved state. A trial must therefore be undone, on the same cell, before the next one starts.
 */
#include "modes/tictactoe/board.h"

#include <algorithm>

#include "platform/core/log.h"

TicTacToeBoard::TicTacToeBoard(int size) {
    Reset(size);
}

void TicTacToeBoard::Reset(int size) {
    // Clamped before the casts: as unsigned values -2 times -2 would wrap round to 4 cells while
    // the size stayed negative.
    _size = std::max(size, 0);
    _cells.assign(static_cast<std::size_t>(_size) * static_cast<std::size_t>(_size),
                  TicTacToeTileState::Empty);
    _lastSavedState = TicTacToeTileState::Empty;
}

bool TicTacToeBoard::InBounds(int row, int column) const {
    return row >= 0 && column >= 0 && row < _size && column < _size;
}

TicTacToeTileState TicTacToeBoard::At(int row, int column) const {
    return InBounds(row, column) ? _cells[Index(row, column)] : TicTacToeTileState::Empty;
}

bool TicTacToeBoard::Set(const Cell& cell, TicTacToeTileState state) {
    if (!InBounds(cell.row, cell.column)) return false;
    // Cells lie row by row: on a 3x3 grid, row 1 and column 2 give index 1 * 3 + 2 = 5.
    _cells[Index(cell.row, cell.column)] = state;
    return true;
}

bool TicTacToeBoard::LineHolds(const Line& line, TicTacToeTileState state) const {
    // A line that does not fit the grid never wins (a grid smaller than 3x3 has no lines).
    for (const Cell& c : line)
        if (!InBounds(c.row, c.column) || _cells[Index(c.row, c.column)] != state) return false;
    return true;
}

std::optional<TicTacToeBoard::Line> TicTacToeBoard::FindLine(TicTacToeTileState state) const {
    for (int row = 0; row < _size; ++row) {
        const Line line{Cell(row, 0), Cell(row, 1), Cell(row, 2)};
        if (LineHolds(line, state)) return line;
    }
    for (int col = 0; col < _size; ++col) {
        const Line line{Cell(0, col), Cell(1, col), Cell(2, col)};
        if (LineHolds(line, state)) return line;
    }
    // The diagonals are built without a size check, since LineHolds() refuses cells outside the
    // grid: on a 2x2 grid Cell(2, 2) rules out the first and Cell(0, 2) the second.
    const Line mainDiagonal{Cell(0, 0), Cell(1, 1), Cell(2, 2)};
    if (LineHolds(mainDiagonal, state)) return mainDiagonal;
    const Line antiDiagonal{Cell(0, 2), Cell(1, 1), Cell(2, 0)};
    if (LineHolds(antiDiagonal, state)) return antiDiagonal;
    return std::nullopt;
}

std::vector<Cell> TicTacToeBoard::EmptyCells(bool overrideAvailable) const {
    std::vector<Cell> cells;
    auto collect = [&](TicTacToeTileState wanted) {
        for (int row = 0; row < _size; ++row)
            for (int col = 0; col < _size; ++col)
                if (_cells[Index(row, col)] == wanted) cells.emplace_back(row, col);
    };
    collect(TicTacToeTileState::Empty);
    // The fallback needs a completely full grid; while one Empty cell is left, the player's cells
    // are not offered.
    if (overrideAvailable && cells.empty()) collect(TicTacToeTileState::PlayerFilled);
    return cells;
}

void TicTacToeBoard::Simulate(int row, int column, TicTacToeTileState state,
                              bool overrideAvailable) {
    if (!InBounds(row, column)) {
        engine::Log::InfoText("Invalid cell coordinates.");
        return;
    }
    TicTacToeTileState& slot = _cells[Index(row, column)];
    if (slot != TicTacToeTileState::Empty) {
        engine::Log::InfoText("Cell is already occupied.");
        if (!overrideAvailable) return;
    }
    // Saved before the write, because slot refers to the cell itself. If the opponent tries a
    // PlayerFilled cell under the override rule, PlayerFilled is saved and Undo() puts it back.
    _lastSavedState = slot;
    slot = state;
}

void TicTacToeBoard::Undo(int row, int column) {
    if (!InBounds(row, column)) {
        engine::Log::InfoText("Invalid cell coordinates.");
        return;
    }
    _cells[Index(row, column)] = _lastSavedState;
    _lastSavedState = TicTacToeTileState::Empty;
}
