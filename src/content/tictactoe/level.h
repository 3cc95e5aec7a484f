#pragma once
// A football tic-tac-toe level: the match built into a level scene's shell. The mode registers its
// levels (scene numbers and setups) with the level table; the AI's strength follows the level
// number by itself.

#include <functional>

#include "content/tictactoe/match_scene.h"

namespace content {

struct LevelShell;
struct LevelEntry;

// Builds the match into the shell's world, camera and mode layer.
TicTacToeMatch BuildTicTacToeLevel(LevelShell& shell, const TicTacToeSetup& setup);

// The gameplay builder of a level-table entry playing with `setup`.
std::function<void(LevelShell&, const LevelEntry&)> TicTacToeGameplay(TicTacToeSetup setup);

// Adds the tic-tac-toe levels to the level table.
void RegisterTicTacToeLevels();

}  // namespace content
