#pragma once
// The two symbols a tile can show; after a hit exactly one of them is visible.

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace engine {
class GameObject;
}

class TicTacToeSymbolHolder : public engine::Component {
  public:
    engine::Ref<engine::GameObject> playerSymbol;
    engine::Ref<engine::GameObject> enemySymbol;

    void EnablePlayerSymbol();
    void DisablePlayerSymbol();
    void EnableEnemySymbol();
    void DisableEnemySymbol();
};
