// Frame-loop costs on the virtual clock. Goals (medians, one core): an empty frame under 2 us, a
// scene of 1,000 objects with one per-frame component each under 20 us a frame, resuming a routine
// under 50 ns ("per_resume").
//
//   taskset -c 2 bench_core --benchmark_repetitions=10 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <cstdint>

#include "platform/core/engine.h"
#include "platform/core/routine.h"
#include "platform/core/time.h"

namespace {

// A per-frame component doing a little work of its own, like a spinning pickup.
class Spinner : public engine::Component {
  public:
    float angle = 0;

  protected:
    void OnUpdate() override { angle += 90.0f * engine::Time::DeltaTime(); }
};

void EmptyFrame(benchmark::State& state) {
    engine::Engine engine;
    engine.Step();
    for (auto _ : state) engine.Step();
}
BENCHMARK(EmptyFrame);

void ThousandObjectsFrame(benchmark::State& state) {
    engine::Engine engine;
    engine::Scene& scene = engine.ActiveScene();
    for (int i = 0; i < 1000; ++i) scene.CreateObject("Pickup").AddComponent<Spinner>();
    engine.Step();  // starts them
    for (auto _ : state) engine.Step();
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(ThousandObjectsFrame);

engine::Routine Ticker(std::uint64_t& ticks) {
    while (true) {
        ++ticks;
        co_await engine::WaitForFrame{};
    }
}

// A frame in which 1,000 routines resume; the frame's own cost is spread over them.
void RoutineResume(benchmark::State& state) {
    constexpr int kRoutines = 1000;
    engine::Engine engine;
    auto& host = engine.ActiveScene().CreateObject("Host").AddComponent<Spinner>();
    std::uint64_t ticks = 0;
    for (int i = 0; i < kRoutines; ++i) host.StartRoutine(Ticker(ticks));
    engine.Step();
    for (auto _ : state) engine.Step();
    benchmark::DoNotOptimize(ticks);
    state.counters["per_resume"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kRoutines,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(RoutineResume);

}  // namespace

BENCHMARK_MAIN();
