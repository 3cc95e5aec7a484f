#pragma once
// A merge level of the game in an engine of its own, headless on the virtual clock with real
// physics and navigation, for timing it the same way wherever it runs: bench_merger and
// `mzfootball --time-fight` (which the browser test runs in the page). Uses the in-memory store
// and the game's level statics; one at a time.

#include <memory>
#include <string>
#include <vector>

#include "content/merger/level.h"
#include "flow/level_manager.h"
#include "platform/core/engine.h"

namespace mz::app {

class AutoplayBot;

class MergeLevelRun {
  public:
    // The level against `enemy`; with `bot`, the autoplay bot plays it through the pointer.
    MergeLevelRun(std::vector<content::EnemyUnit> enemy, bool bot);
    ~MergeLevelRun();
    MergeLevelRun(const MergeLevelRun&) = delete;
    MergeLevelRun& operator=(const MergeLevelRun&) = delete;

    // Loads the level on a fresh store holding `points` and, when given, a stored board, for a
    // returning player (no profile panel), on its home screen.
    void Load(int points, const std::string& board = {});
    void Step() { _engine.Step(); }
    MzLevelState State() const { return _level->LevelState; }

    // Sends both sides of a loaded level out and plays the 120 frames (two seconds) until they
    // have met and the first blows land; with `perUnit` above 1 every unit sends that many
    // fighters, side by side.
    void StartFight(int perUnit);

  private:
    content::MergerSetup _setup;
    engine::Engine _engine;
    std::unique_ptr<AutoplayBot> _bot;
    MzLevelManager* _level = nullptr;
};

// A full board of `tiles` level `level` units, as the store keeps it.
std::string FullBoard(int level, int tiles = 12);

// `mzfootball --time-fight FRAMES`: one frame of a fight of twelve against twelve (bench_merger's
// FightFrame24), FRAMES frames timed by the rule of frame_timing.h, three seconds of the fight at a
// time; prints "fight frame: 24 fighters, X us a frame over N frames (median of P parts)".
// Returns 0, or 1 when no fight started.
int TimeFightFrames(int frames);

}  // namespace mz::app
