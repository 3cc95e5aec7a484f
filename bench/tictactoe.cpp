// Costs of a football tic-tac-toe level, headless on the virtual clock with real physics
// (ShellFrame, the level scene without its match, is the baseline). Goals (medians, one core): a
// whole level played from scene load to its end panel (about 2,000 frames) under 25 ms of CPU; one
// frame of a running match under 12 us, physics included. The whole level is played by the
// autoplay bot (Play on the main menu, then the tiles, at its reaction times); the match frames by
// a player who taps a free tile at once.
//
//   taskset -c 2 bench_tictactoe --benchmark_repetitions=10 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>

#include "content/level_shell.h"
#include "content/level_table.h"
#include "content/tictactoe/level.h"
#include "flow/level_manager.h"
#include "modes/tictactoe/board_manager.h"
#include "modes/tictactoe/match_manager.h"
#include "modes/tictactoe/player.h"
#include "modes/tictactoe/tile.h"
#include "mzfootball/autoplay_bot.h"
#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/random/random.h"
#include "platform/store/persistent_store.h"
#include "social/user_data.h"
#include "toolkit/input/click_to_select.h"

namespace {

double CpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// A level scene of the game with its match. The player either taps a free tile at once on every
// turn (steady match frames) or is the autoplay bot, who looks at the screen and taps at a
// person's pace (a level as long as a person plays it).
class Level {
  public:
    explicit Level(bool personPace = false) {
        engine::Log::SetEnabled(false);
        if (personPace) {
            _bot = std::make_unique<mz::app::AutoplayBot>(7u, 0);
            _bot->onResult = [](const std::string&) {};
            _engine.AddInputSource(_bot.get());
        } else {
            _engine.AddInputSource(&_input);
        }
        _engine.RegisterScene("Level 1", [this](engine::Scene& scene) {
            static const content::LevelEntry entry{.scene = 1,
                                                   .mode = content::LevelMode::TicTacToe};
            content::LevelShell shell = content::BuildLevelShell(scene, entry);
            _match = content::BuildTicTacToeLevel(shell, {});
        });
    }
    ~Level() {
        if (_bot)
            _engine.RemoveInputSource(_bot.get());
        else
            _engine.RemoveInputSource(&_input);
    }

    void Load() {
        _engine.LoadSceneNow("Level 1");
        _level = MzLevelManager::Instance();
    }
    // One frame, with the tapping player's tap when it is the player's turn.
    void Step() {
        _engine.Step();
        if (_bot) return;  // the bot presses Play on the main menu and plays on
        if (_level->LevelState == MzLevelState::Load) {
            _level->StartLevel();
        } else if (_level->LevelState == MzLevelState::Progress &&
                   TicTacToeMatchManager::IsPlayerTurn() && _match.clickToSelect->isEnabled &&
                   !_match.player->HasTarget && !_tapPending) {
            const auto free = _match.board->GetEmptyCells();
            if (!free.empty()) {
                const Cell c = free[static_cast<std::size_t>(
                    engine::Random::Range(0, static_cast<int>(free.size())))];
                const auto at = _match.camera->WorldToScreenPoint(
                    _match.Tile(c.row, c.column)->GetTransform().Position());
                _input.TapAt(engine::Time::FrameCount() + 1, glm::vec2(at));
                _tapFrame = engine::Time::FrameCount() + 2;
                _tapPending = true;
            }
        }
        if (_tapPending && engine::Time::FrameCount() > _tapFrame) _tapPending = false;
    }
    bool Ended() const { return _level->LevelState == MzLevelState::End; }
    bool Running() const { return _level->LevelState == MzLevelState::Progress; }

  private:
    engine::Engine _engine;
    engine::ScriptedInput _input;
    std::unique_ptr<mz::app::AutoplayBot> _bot;
    content::TicTacToeMatch _match;
    MzLevelManager* _level = nullptr;
    bool _tapPending = false;
    std::uint64_t _tapFrame = 0;
};

// From the scene load to the end panel: the Start and Load phases, the match played at a person's
// pace, the 2 s before the panel. CPU time per level.
void WholeLevel(benchmark::State& state) {
    engine::Random::Seed(1);
    Level level(true);
    std::int64_t frames = 0;
    for (auto _ : state) {
        const double begin = CpuSeconds();
        level.Load();
        int n = 0;
        while (!level.Ended() && n < 20000) {
            level.Step();
            ++n;
        }
        for (int i = 0; i < 125; ++i, ++n) level.Step();  // to the end panel
        frames += n;
        state.SetIterationTime(CpuSeconds() - begin);
    }
    state.counters["frames"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(WholeLevel)->UseManualTime()->Unit(benchmark::kMillisecond);

// One frame while the match runs (kicks, flights, slow motion, taps), physics included. The
// player has a profile, so the profile card does not cover the board and the taps reach the tiles.
void MatchFrame(benchmark::State& state) {
    engine::Random::Seed(2);
    Level level;
    engine::PersistentStore::Get().SetString(
        "MzUserData", engine::ToJsonText(MzUserDataStr("Bench", Gender::Male, 0)));
    level.Load();
    while (!level.Running()) level.Step();
    for (auto _ : state) {
        level.Step();
        if (!level.Running()) {
            state.PauseTiming();
            level.Load();
            while (!level.Running()) level.Step();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(MatchFrame);

void ShellFrame(benchmark::State& state) {
    engine::Log::SetEnabled(false);
    engine::Engine eng;
    eng.RegisterScene("Level 1", [](engine::Scene& scene) {
        static const content::LevelEntry entry{.scene = 1, .mode = content::LevelMode::Shell};
        content::BuildLevelShell(scene, entry);
    });
    eng.LoadSceneNow("Level 1");
    for (int i = 0; i < 200; ++i) eng.Step();
    MzLevelManager::Instance()->StartLevel();
    for (int i = 0; i < 100; ++i) eng.Step();
    for (auto _ : state) eng.Step();
}
BENCHMARK(ShellFrame);

}  // namespace

BENCHMARK_MAIN();
