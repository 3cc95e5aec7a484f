// Costs of a football tic-tac-toe level, headless on the virtual clock with real physics
// (ShellFrame, the level scene without its match, is the baseline). Goals (medians, one core): a
// whole level played from scene load to its end panel (about 2,000 frames) under 25 ms of CPU; one
// frame of a running match under 12 us, physics included. The whole level is played by the
// autoplay bot (Play on the main menu, then the tiles, at its reaction times); the match frames by
// a player who taps a free tile at once. The level run (apps/mzfootball/tictactoe_level_run) is
// the one `mzfootball --time-match` times in the page.
//
//   taskset -c 2 bench_tictactoe --benchmark_repetitions=10 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <cstdint>
#include <ctime>

#include "content/level_shell.h"
#include "content/level_table.h"
#include "flow/level_manager.h"
#include "mzfootball/tictactoe_level_run.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/random/random.h"

namespace {

double CpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

using mz::app::TicTacToeLevelRun;

// From the scene load to the end panel: the Start and Load phases, the match played at a person's
// pace, the 2 s before the panel. CPU time per level.
void WholeLevel(benchmark::State& state) {
    engine::Random::Seed(1);
    TicTacToeLevelRun level(TicTacToeLevelRun::Player::Bot);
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
    TicTacToeLevelRun level(TicTacToeLevelRun::Player::Tapper);
    level.StoreProfile();
    if (!level.StartMatch()) {
        state.SkipWithError("no match started");
        return;
    }
    for (auto _ : state) {
        level.Step();
        if (!level.Running()) {
            state.PauseTiming();
            const bool started = level.StartMatch();
            state.ResumeTiming();
            if (!started) {
                state.SkipWithError("no match started again");
                break;
            }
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
