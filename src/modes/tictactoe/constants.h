#pragma once
// Constants of the football tic-tac-toe mode.

#include <string_view>

struct TicTacToeConstants {
    struct Tags {
        // Carried by the ball's collider; every trigger of the mode reacts to this tag only.
        static constexpr std::string_view Football = "Football";
    };
};
