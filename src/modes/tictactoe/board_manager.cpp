/*
 * Links the virtual board to the scene's tiles and to the outcome of the level. A real move enters
 * through SetVirtualState(), which writes it and then looks for a player win, an opponent win and
 * a draw, in that order. The AI instead asks for the free cells, tries moves with SimulateMove(),
 * CheckWinCondition(true) and UndoMove(), and turns the chosen cell into a transform.
 */
#include "modes/tictactoe/board_manager.h"

#include "flow/level_manager.h"
#include "framework/events/tic_tac_toe_line_manager_event.h"
#include "modes/tictactoe/match_manager.h"
#include "modes/tictactoe/tile.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

void TicTacToeBoardManager::OnStart() {
    MzSingleton<TicTacToeBoardManager>::OnStart();
    _tiles.clear();
    for (TicTacToeTile* tile : GetGameObject().GetComponentsInChildren<TicTacToeTile>())
        _tiles.emplace_back(tile);
    InitializeBoard();
}

void TicTacToeBoardManager::InitializeBoard() {
    _board.Reset(boardSize);
}

bool TicTacToeBoardManager::OverrideAvailable() {
    const TicTacToeMatchManager* match = TicTacToeMatchManager::Instance();
    // Without a match manager the override rule counts as off.
    return match && match->OverrideAvailable;
}

void TicTacToeBoardManager::SetVirtualState(Cell cell, TicTacToeTileState state) {
    // A tile configured outside the grid would write past it; refuse the move instead.
    if (!_board.Set(cell, state)) {
        engine::Log::Error("Cell ({0}, {1}) is outside the board.", cell.row, cell.column);
        return;
    }
    MzLevelManager* level = MzLevelManager::Instance();
    if (CheckWinCondition(false) == TicTacToeTileState::PlayerFilled) {
        if (level) level->LevelComplete();
        engine::Log::InfoText("Player Wins");
        return;
    }
    // Evaluated again, as the first evaluation may already have published the opponent's line.
    if (CheckWinCondition(false) == TicTacToeTileState::OpponentFilled) {
        if (level) level->LevelFailed();
        engine::Log::InfoText("Opponent Wins");
        return;
    }
    // Reached only when neither side has a line. Under the override rule a full board that still
    // holds player cells is no draw, because GetEmptyCells() then lists those cells.
    if (GetEmptyCells().empty() && level) level->LevelDraw();
}

void TicTacToeBoardManager::SimulateMove(int row, int column, TicTacToeTileState tileState) {
    // Uses the same override rule as GetEmptyCells(), so a cell listed there is not refused here
    // for being occupied.
    _board.Simulate(row, column, tileState, OverrideAvailable());
}

void TicTacToeBoardManager::UndoMove(int row, int column) {
    _board.Undo(row, column);
}

// The player is looked at first, so if both sides held a line the player's would count.
TicTacToeTileState TicTacToeBoardManager::CheckWinCondition(bool simulateCheck) {
    const TicTacToeTileState player =
        CheckWinCondition(TicTacToeTileState::PlayerFilled, simulateCheck);
    if (player != TicTacToeTileState::Empty) return player;
    return CheckWinCondition(TicTacToeTileState::OpponentFilled, simulateCheck);
}

TicTacToeTileState TicTacToeBoardManager::CheckWinCondition(TicTacToeTileState state,
                                                            bool simulateCheck) {
    const auto line = _board.FindLine(state);
    if (!line) return TicTacToeTileState::Empty;
    // A simulated check must not publish the line, or the AI's trial moves would reach the line
    // manager as real wins.
    if (!simulateCheck) {
        std::vector<engine::Ref<engine::Transform>> seq;
        seq.reserve(line->size());
        for (const Cell& c : *line) {
            TicTacToeTile* tile = CellToTile(c.row, c.column);
            // A cell without a tile still adds a null entry, so the sequence keeps its three
            // places in line order.
            seq.emplace_back(tile ? tile->GetLineTransform() : nullptr);
        }
        TicTacToeLineManagerEvent::AssignLineSeq(std::move(seq));
    }
    return _board.At(line->front());
}

std::vector<Cell> TicTacToeBoardManager::GetEmptyCells() const {
    return _board.EmptyCells(OverrideAvailable());
}

TicTacToeTile* TicTacToeBoardManager::CellToTile(int row, int col) const {
    // Searches by configured cell, not by position in the list; if two tiles share a cell, the
    // first collected wins.
    for (const auto& ref : _tiles) {
        TicTacToeTile* tile = ref.Get();
        if (tile && tile->Cell.row == row && tile->Cell.column == col) return tile;
    }
    return nullptr;
}

engine::Transform* TicTacToeBoardManager::CellToTransform(int row, int col) const {
    TicTacToeTile* tile = CellToTile(row, col);
    return tile ? &tile->GetTransform() : nullptr;
}
