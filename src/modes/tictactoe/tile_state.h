#pragma once
// What a cell of the tic-tac-toe board holds.

#include <cstdint>

enum class TicTacToeTileState : std::int32_t {
    Empty = 0,           // nobody has taken the cell
    PlayerFilled = 1,    // the player's symbol is on the cell
    OpponentFilled = 2,  // the opponent's symbol is on the cell
};
