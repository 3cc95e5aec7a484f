// An analytics report on the frame that makes it (goal: under 2 us median): the report formats its
// line and hands it to the writer thread, which does the write().

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "analytics/level_reports.h"
#include "scratch_folder.h"

namespace {

namespace fs = std::filesystem;

using mzbench::ScratchFolder;

// A frame's report as the game makes it, the writer thread looking for lines in the background.
void BM_AnalyticsReport(benchmark::State& state) {
    ScratchFolder folder;
    MzLevelReports service;
    service.OpenLog(folder.Path(), {.maxFileBytes = 64u << 20, .keepFiles = 2});
    service.LevelStarted(3, "TicTacToe");
    unsigned n = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        service.GameplayStarted();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        if ((++n & 255) == 0) service.Flush();  // between frames, not timed
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AnalyticsReport)->UseManualTime();

// Reports back to back, the writer busy with the ones before.
void BM_AnalyticsReportBurst(benchmark::State& state) {
    ScratchFolder folder;
    MzLevelReports service;
    service.OpenLog(folder.Path(), {.maxFileBytes = 64u << 20, .keepFiles = 2});
    service.LevelStarted(3, "TicTacToe");
    for (auto _ : state) service.GameplayStarted();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AnalyticsReportBurst);

}  // namespace

BENCHMARK_MAIN();
