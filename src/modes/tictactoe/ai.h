#pragma once
// The opponent's brain: picks the tile the opponent kicks to. The first three levels play at
// random; later ones take a winning cell when there is one and otherwise block the player's. It
// only reads the board and tries moves on it; the real move is recorded when the ball reaches the
// tile.

#include <cstdint>

#include "platform/core/component.h"

namespace engine {
class Transform;
}

class TicTacToeAI : public engine::Component {
  public:
    enum class DifficultyLevel : std::int32_t { Easy = 0, Medium = 1, Hard = 2 };

    // Overwritten from the level number when the component starts.
    DifficultyLevel difficultyLevel = DifficultyLevel::Easy;

    static DifficultyLevel DifficultyForLevel(int levelNumber);

    // The transform of the chosen tile, or none when no cell is free.
    engine::Transform* MakeAITurn();

  protected:
    void OnStart() override;

  private:
    engine::Transform* MakeRandomMove();
    engine::Transform* MakeSmartMove(float winProbabilityThreshold);
};
