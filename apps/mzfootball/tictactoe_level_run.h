#pragma once
// A football tic-tac-toe level of the game in an engine of its own, headless on the virtual clock
// with real physics, for timing it the same way wherever it runs: bench_tictactoe and
// `mzfootball --time-match` (which the browser test runs in the page). The engine's own in-memory
// store; the game's level statics; one at a time.

#include <cstdint>
#include <memory>

#include "content/tictactoe/match_scene.h"
#include "flow/level_manager.h"
#include "platform/core/engine.h"
#include "platform/core/input.h"

namespace mz::app {

class AutoplayBot;

class TicTacToeLevelRun {
  public:
    // Who plays: a player who taps a free tile at once on each of their turns (steady match
    // frames), or the autoplay bot, who looks at the screen and taps at a person's pace (Play on
    // the home screen, then the tiles: a level as long as a person plays it).
    enum class Player { Tapper, Bot };

    explicit TicTacToeLevelRun(Player player);
    ~TicTacToeLevelRun();
    TicTacToeLevelRun(const TicTacToeLevelRun&) = delete;
    TicTacToeLevelRun& operator=(const TicTacToeLevelRun&) = delete;

    // Stores a player's profile, so the profile card does not cover the board and taps reach the
    // tiles.
    void StoreProfile();
    void Load();
    // One frame, with the tapping player's tap when it is their turn.
    void Step();
    // Loads the level and plays to the first frame of its running match; false (the level left
    // loaded) when the match has not started within 3,600 frames.
    bool StartMatch();

    bool Ended() const { return _level->LevelState == MzLevelState::End; }
    bool Running() const { return _level->LevelState == MzLevelState::Progress; }

  private:
    engine::Engine _engine;
    engine::ScriptedInput _input;
    std::unique_ptr<AutoplayBot> _bot;
    content::TicTacToeMatch _match;
    MzLevelManager* _level = nullptr;
    bool _tapPending = false;
    std::uint64_t _tapFrame = 0;
};

// `mzfootball --time-match FRAMES`: one frame of a running tic-tac-toe match (bench_tictactoe's
// MatchFrame), FRAMES frames timed by the rule of frame_timing.h, a new match loaded untimed when
// one ends; prints "match frame: X us a frame over N frames (median of P parts), M matches".
// Returns 0, or 1 when no match started.
int TimeMatchFrames(int frames);

}  // namespace mz::app
