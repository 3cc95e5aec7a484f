#pragma once
// The logical 3x3 board of a match, beside the tiles that show it. It is the only place that
// decides wins, losses and draws: a tile hit by the ball records its move here, and the board
// reports the outcome to the level manager and hands the winning line to the line manager. The AI
// reads the same board and tries moves on it.

#include <vector>

#include "framework/singleton.h"
#include "modes/tictactoe/board.h"
#include "modes/tictactoe/cell.h"
#include "modes/tictactoe/tile_state.h"
#include "platform/core/ref.h"

namespace engine {
class Transform;
}
class TicTacToeTile;

class TicTacToeBoardManager : public MzSingleton<TicTacToeBoardManager> {
  public:
    // Rows and columns of the grid; the win lines are those of a 3x3 board.
    int boardSize = 3;

    // Records a real move and ends the level when it decides the match.
    void SetVirtualState(Cell cell, TicTacToeTileState state);
    // A tentative move for the AI; UndoMove takes back the most recent one.
    void SimulateMove(int row, int column, TicTacToeTileState tileState);
    void UndoMove(int row, int column);
    // The winner (the player first), or Empty. Unless simulating, the winner's line is published.
    TicTacToeTileState CheckWinCondition(bool simulateCheck);
    // The cells a move may go to, row-major (the player's cells under the override rule when the
    // board is full).
    std::vector<Cell> GetEmptyCells() const;
    // The first tile placed on that cell, or none.
    TicTacToeTile* CellToTile(int row, int col) const;
    engine::Transform* CellToTransform(int row, int col) const;

    // Read access to the virtual state (tests, the autoplay bot).
    const TicTacToeBoard& Board() const { return _board; }
    TicTacToeTileState LastSavedState() const { return _board.LastSavedState(); }

  protected:
    void OnStart() override;

  private:
    void InitializeBoard();
    TicTacToeTileState CheckWinCondition(TicTacToeTileState state, bool simulateCheck);
    static bool OverrideAvailable();

    std::vector<engine::Ref<TicTacToeTile>> _tiles;
    TicTacToeBoard _board{0};
};
