#include "modes/tictactoe/ai.h"

#include "flow/game_manager.h"
#include "modes/tictactoe/board_manager.h"
#include "platform/random/random.h"

namespace {
// The smart move does not weigh its threshold yet; Medium and Hard play alike.
constexpr float kMediumWinThreshold = 0.5f;
constexpr float kHardWinThreshold = 0.8f;
}  // namespace

TicTacToeAI::DifficultyLevel TicTacToeAI::DifficultyForLevel(int levelNumber) {
    if (levelNumber > 3) return levelNumber > 5 ? DifficultyLevel::Hard : DifficultyLevel::Medium;
    return DifficultyLevel::Easy;
}

void TicTacToeAI::OnStart() {
    difficultyLevel = DifficultyForLevel(MzGameManager::LevelNumber());
}

engine::Transform* TicTacToeAI::MakeAITurn() {
    switch (difficultyLevel) {
        case DifficultyLevel::Easy:
            return MakeRandomMove();
        case DifficultyLevel::Medium:
            return MakeSmartMove(kMediumWinThreshold);
        case DifficultyLevel::Hard:
            return MakeSmartMove(kHardWinThreshold);
    }
    return nullptr;
}

engine::Transform* TicTacToeAI::MakeRandomMove() {
    TicTacToeBoardManager* board = TicTacToeBoardManager::Instance();
    if (!board) return nullptr;
    const std::vector<Cell> cells = board->GetEmptyCells();
    if (cells.empty()) return nullptr;
    const Cell& cell =
        cells[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(cells.size())))];
    return board->CellToTransform(cell.row, cell.column);
}

engine::Transform* TicTacToeAI::MakeSmartMove(float /*winProbabilityThreshold*/) {
    TicTacToeBoardManager* board = TicTacToeBoardManager::Instance();
    if (!board) return nullptr;
    const std::vector<Cell> cells = board->GetEmptyCells();
    // Every tried move is taken back before the next, so only real moves stay on the board.
    auto firstCompleting = [&](TicTacToeTileState side) -> const Cell* {
        for (const Cell& c : cells) {
            board->SimulateMove(c.row, c.column, side);
            const TicTacToeTileState winner = board->CheckWinCondition(true);
            board->UndoMove(c.row, c.column);
            if (winner == side) return &c;
        }
        return nullptr;
    };
    if (const Cell* win = firstCompleting(TicTacToeTileState::OpponentFilled))
        return board->CellToTransform(win->row, win->column);
    if (const Cell* block = firstCompleting(TicTacToeTileState::PlayerFilled))
        return board->CellToTransform(block->row, block->column);
    // One unused draw before the fallback: a seeded run's random move is the draw after it.
    [[maybe_unused]] const float chance = engine::Random::Value();
    return MakeRandomMove();
}
