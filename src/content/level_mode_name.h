#pragma once
// The game mode of a level by name, as the analytics reports carry it.

#include <string>
#include <string_view>

#include "content/level_table.h"

namespace content {

// "Shell", "TicTacToe" or "Merger".
std::string_view LevelModeName(LevelMode mode);
// The mode of the level scene in play ("Level N" of the level table); empty in any other scene.
std::string ActiveLevelModeName();

}  // namespace content
