// Costs of a merge-and-fight level, headless on the virtual clock with real physics and
// navigation. Goals (medians, one core): a whole level played by the autoplay bot, from the scene
// load through its spawns, merges and the fight to the end panel, under 3 ms of CPU a second of
// game time (the counter ms_cpu_per_game_s; a fight lasts as long as its blows take, so the
// level's whole time says little); one frame of a fight of 24 fighters (navigation, physics,
// animation and health bars included) under 150 us and within 0.6 of one bare crowd update of 24
// agents (bench_nav's twin); a fight of 96 within 0.6 of the bare crowd update of 96.
// Restoring a stored board grows with the number of tiles, not with its square.
//
//   taskset -c 2 bench_merger --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <string>

#include "flow/level_manager.h"
#include "modes/merger/fight/merger_fighter.h"
#include "modes/merger/mergeable_object.h"
#include "modes/merger/merger_data_so.h"
#include "modes/merger/merger_player_base.h"
#include "modes/merger/savable_data_base.h"
#include "modes/merger/tile.h"
#include "modes/merger/tile_data_saving_system.h"
#include "mzfootball/merge_level_run.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/random/random.h"
#include "platform/store/persistent_store.h"

namespace {

double CpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

using mz::app::FullBoard;
using mz::app::MergeLevelRun;

// From the scene load to the end panel: the Start and Load phases, the bot pressing Play, buying
// units, merging them and starting the fight, the fight, the 2 s before the panel.
void WholeMergeLevel(benchmark::State& state) {
    engine::Random::Seed(1);
    MergeLevelRun level({{1, 2}, {0, 1}, {2, 1}}, true);
    std::int64_t frames = 0;
    double cpu = 0;
    for (auto _ : state) {
        const double begin = CpuSeconds();
        level.Load(80);
        int n = 0;
        while (level.State() != MzLevelState::End && n < 20000) {
            level.Step();
            ++n;
        }
        for (int i = 0; i < 125; ++i, ++n) level.Step();
        frames += n;
        const double spent = CpuSeconds() - begin;
        cpu += spent;
        state.SetIterationTime(spent);
    }
    state.counters["frames"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
    // The virtual clock runs 60 frames a game second.
    if (frames > 0)
        state.counters["ms_cpu_per_game_s"] = cpu * 1000.0 / (static_cast<double>(frames) / 60.0);
}
BENCHMARK(WholeMergeLevel)->UseManualTime()->Unit(benchmark::kMillisecond);

// One frame of a fight of twelve against twelve while all 24 stand: from two seconds in, when the
// sides have met and the first blows land (and the hurt fighters' bars show), for three seconds.
// With `perUnit` above 1 every unit sends that many fighters, side by side (48 against 48 for 4).
void FightFrame(benchmark::State& state, int perUnit) {
    engine::Random::Seed(2);
    std::vector<content::EnemyUnit> enemy;
    enemy.reserve(12);
    for (int tile = 0; tile < 12; ++tile) enemy.push_back({tile, 3});
    MergeLevelRun level(enemy, false);
    const auto start = [&] {
        level.Load(0, FullBoard(3));
        level.StartFight(perUnit);
    };
    start();
    state.counters["fighters"] = static_cast<double>(MzMergerFighter::All().size());
    int frames = 0;
    for (auto _ : state) {
        level.Step();
        // Start again before anyone falls.
        if (++frames == 180) {
            state.PauseTiming();
            start();
            frames = 0;
            state.ResumeTiming();
        }
    }
}
void FightFrame24(benchmark::State& state) {
    FightFrame(state, 1);
}
BENCHMARK(FightFrame24);

// The same fight with four fighters to a unit (beside bench_nav's bare crowd of 96).
void FightFrame96(benchmark::State& state) {
    FightFrame(state, 4);
}
BENCHMARK(FightFrame96);

// A base of N tiles coming back from a full stored board: the scene load that rebuilds every unit
// from its record (bare units, so the board's own cost shows).
void BoardRestore(benchmark::State& state) {
    const int tiles = static_cast<int>(state.range(0));
    engine::Log::SetEnabled(false);
    engine::Engine eng;
    auto table = std::make_shared<MzMergerDataSo>();
    table->mergerData.push_back({1, [](engine::GameObject& go) {
                                     go.AddComponent<MzMergeableObject>().id =
                                         MergeableObjectId(1, Sports::Football);
                                 }});
    eng.RegisterScene("Board", [&](engine::Scene& scene) {
        auto& baseObject = scene.CreateObject("PlayerBase");
        auto& base = baseObject.AddComponent<MzSavableDataBase>();
        base.id = BaseId(1, BaseType::Player);
        base.data = table;
        baseObject.AddComponent<MzTileDataSavingSystem>().tilesBase = &base;
        for (int i = 0; i < tiles; ++i) {
            auto& tile = baseObject.CreateChild("Tile").AddComponent<MzTile>();
            tile.id = TileId(i);
            tile.hasBase = true;
            base.tiles.emplace_back(&tile);
        }
    });
    const std::string board = FullBoard(1, tiles);
    for (auto _ : state) {
        state.PauseTiming();
        engine::PersistentStore::Use(engine::Store::InMemory());
        engine::PersistentStore::Get().SetString("Player 1", board);
        state.ResumeTiming();
        eng.LoadSceneNow("Board");
        eng.Step();
    }
}
BENCHMARK(BoardRestore)->Arg(12)->Arg(48)->Arg(192)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
