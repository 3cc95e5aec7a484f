#pragma once
// A sensible player of a tic-tac-toe level, tapping the tiles through the pointer and the match's
// camera as a player's finger would: a win, else a block, else the centre, else the first free
// cell, as soon as the level lets the player tap.

#include <glm/glm.hpp>

#include "content/tictactoe/match_scene.h"
#include "flow/level_manager.h"
#include "modes/tictactoe/board.h"
#include "modes/tictactoe/board_manager.h"
#include "modes/tictactoe/match_manager.h"
#include "modes/tictactoe/player.h"
#include "modes/tictactoe/tile.h"
#include "platform/core/camera.h"
#include "support/engine_fixture.h"
#include "toolkit/input/click_to_select.h"

namespace mztest {

inline ::Cell SensibleCell(const TicTacToeBoard& board) {
    using S = TicTacToeTileState;
    const auto free = board.EmptyCells(false);
    for (S side : {S::PlayerFilled, S::OpponentFilled})
        for (const ::Cell& c : free) {
            TicTacToeBoard trial = board;
            trial.Set(c, side);
            if (trial.FindLine(side)) return c;
        }
    if (board.At(1, 1) == S::Empty) return {1, 1};
    return free.front();
}

// The screen point of a tile's centre.
inline glm::vec2 TileOnScreen(const content::TicTacToeMatch& match, ::Cell c) {
    return glm::vec2(
        match.camera->WorldToScreenPoint(match.Tile(c.row, c.column)->GetTransform().Position()));
}

// Whether a tap now would kick: the player's turn, the tiles taking taps, no kick on its way.
inline bool PlayerMayTap(const content::TicTacToeMatch& match) {
    return TicTacToeMatchManager::IsPlayerTurn() && match.clickToSelect->isEnabled &&
           !match.player->HasTarget &&
           MzLevelManager::Instance()->LevelState == MzLevelState::Progress;
}

// Plays on to the level's end (within 6000 frames).
inline void PlaySensiblyToTheEnd(EngineHarness& harness, const content::TicTacToeMatch& match) {
    for (int guard = 0; guard < 6000 && MzLevelManager::Instance()->LevelState != MzLevelState::End;
         ++guard) {
        harness.Frames(1);
        if (!PlayerMayTap(match)) continue;
        harness.Tap(TileOnScreen(match, SensibleCell(match.board->Board())));
        harness.Frames(3);
    }
}

}  // namespace mztest
