// Event bus delivery against a plain loop of virtual calls and against two signal libraries, and
// the cost of subscribing. Run on one core for stable medians:
//   taskset -c 2 bench_event_bus --benchmark_repetitions=15 --benchmark_report_aggregates_only=true

// The allocation counter below replaces the global operator new and delete with malloc and free;
// the compiler cannot see that they pair up.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <new>

#include <boost/signals2.hpp>
#ifdef MZ_HAVE_SIGCXX
#include <sigc++/sigc++.h>
#endif

#include "framework/events.h"
#include "framework/register_event.h"

using namespace Mazlo::Tools::Events;

namespace {

// Every allocation of the process, to show that a publish allocates nothing.
std::atomic<long> g_allocations{0};

constexpr int kListeners = 8;

// Listeners of eight different classes whose handler is a real call, as listeners spread over the
// game's components are: the compiler can neither inline nor guess the target of any call below.
struct Listener : IMzEventListener<MzLevelStateEvent> {
    int sum = 0;
    virtual void Handle(MzLevelStateEvent e) = 0;
};
template <int N>
struct ListenerOf : Listener {
    [[gnu::noinline]] void OnMzEvent(MzLevelStateEvent e) override {
        sum += static_cast<int>(e.State) + N;
    }
    [[gnu::noinline]] void Handle(MzLevelStateEvent e) override {
        sum += static_cast<int>(e.State) + N;
    }
};

struct Audience {
    ListenerOf<0> l0;
    ListenerOf<1> l1;
    ListenerOf<2> l2;
    ListenerOf<3> l3;
    ListenerOf<4> l4;
    ListenerOf<5> l5;
    ListenerOf<6> l6;
    ListenerOf<7> l7;
    std::array<Listener*, kListeners> listeners{&l0, &l1, &l2, &l3, &l4, &l5, &l6, &l7};
    int Total() const {
        int t = 0;
        for (auto* l : listeners) t += l->sum;
        return t;
    }
};

void ReportAllocations(benchmark::State& state, long before) {
    state.counters["allocs/op"] = benchmark::Counter(
        static_cast<double>(g_allocations.load() - before), benchmark::Counter::kAvgIterations);
}

void BM_VirtualLoop(benchmark::State& state) {
    Audience a;
    std::array<IMzEventListener<MzLevelStateEvent>*, kListeners> targets{};
    for (std::size_t i = 0; i < targets.size(); ++i) targets[i] = a.listeners[i];
    benchmark::DoNotOptimize(targets.data());
    MzLevelStateEvent e;
    e.State = MzLevelState::Load;
    for (auto _ : state) {
        for (int i = kListeners - 1; i >= 0; --i)
            targets[static_cast<std::size_t>(i)]->OnMzEvent(e);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(a.Total());
}
BENCHMARK(BM_VirtualLoop);

void BM_BusPublish(benchmark::State& state) {
    Audience a;
    for (auto* l : a.listeners) MzEventStartListening<MzLevelStateEvent>(l);
    const long before = g_allocations.load();
    for (auto _ : state) {
        MzLevelStateEvent::Trigger(MzLevelState::Load);
        benchmark::ClobberMemory();
    }
    ReportAllocations(state, before);
    for (auto* l : a.listeners) MzEventStopListening<MzLevelStateEvent>(l);
    benchmark::DoNotOptimize(a.Total());
}
BENCHMARK(BM_BusPublish);

// Publishing a payload nobody listens to: the tracing switch and the empty-channel test.
void BM_BusPublishToNobody(benchmark::State& state) {
    for (auto _ : state) {
        MzPointsEvent::UpdatePoints(1);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BusPublishToNobody);

#ifdef MZ_HAVE_SIGCXX
void BM_Sigcxx(benchmark::State& state) {
    Audience a;
    sigc::signal<void(MzLevelStateEvent)> signal;
    for (auto* l : a.listeners) signal.connect(sigc::mem_fun(*l, &Listener::Handle));
    MzLevelStateEvent e;
    e.State = MzLevelState::Load;
    const long before = g_allocations.load();
    for (auto _ : state) {
        signal.emit(e);
        benchmark::ClobberMemory();
    }
    ReportAllocations(state, before);
    benchmark::DoNotOptimize(a.Total());
}
BENCHMARK(BM_Sigcxx);
#endif

void BM_BoostSignals2(benchmark::State& state) {
    Audience a;
    boost::signals2::signal<void(MzLevelStateEvent)> signal;
    for (auto* l : a.listeners) signal.connect([l](MzLevelStateEvent e) { l->Handle(e); });
    MzLevelStateEvent e;
    e.State = MzLevelState::Load;
    const long before = g_allocations.load();
    for (auto _ : state) {
        signal(e);
        benchmark::ClobberMemory();
    }
    ReportAllocations(state, before);
    benchmark::DoNotOptimize(a.Total());
}
BENCHMARK(BM_BoostSignals2);

// One listener joins and leaves a type that a handful of others listen to.
void BM_SubscribeUnsubscribe(benchmark::State& state) {
    Audience others;
    for (std::size_t i = 0; i < 5; ++i)
        MzEventStartListening<MzLevelStateEvent>(others.listeners[i]);
    ListenerOf<9> mover;
    const long before = g_allocations.load();
    for (auto _ : state) {
        MzEventStartListening<MzLevelStateEvent>(&mover);
        MzEventStopListening<MzLevelStateEvent>(&mover);
        benchmark::ClobberMemory();
    }
    ReportAllocations(state, before);
    for (auto* l : others.listeners) MzEventStopListening<MzLevelStateEvent>(l);
}
BENCHMARK(BM_SubscribeUnsubscribe);

// The same delivery to eight listeners of one class, as when the nine tiles of a board hear the
// kick trigger. A second implementation of the interface, which also hears the payload once per
// run, keeps the compiler from guessing the target of any call below.
struct TileLike : IMzEventListener<MzPointsEvent> {
    int sum = 0;
    [[gnu::noinline]] void OnMzEvent(MzPointsEvent e) override { sum += e.Points; }
    [[gnu::noinline]] virtual void Handle(MzPointsEvent e) { sum += e.Points; }
};
struct Other : IMzEventListener<MzPointsEvent> {
    int sum = 0;
    [[gnu::noinline]] void OnMzEvent(MzPointsEvent e) override { sum -= e.Points; }
};

struct Tiles {
    std::array<TileLike, kListeners> tiles;
    Other other;
    Tiles() {
        // The other implementation is called for real, through the same interface.
        IMzEventListener<MzPointsEvent>* p = &other;
        benchmark::DoNotOptimize(p);
        MzPointsEvent e;
        e.Points = 1;
        p->OnMzEvent(e);
    }
    int Total() const {
        int t = other.sum;
        for (auto& l : tiles) t += l.sum;
        return t;
    }
};

void BM_VirtualLoopOneClass(benchmark::State& state) {
    Tiles a;
    std::array<IMzEventListener<MzPointsEvent>*, kListeners> targets{};
    for (std::size_t i = 0; i < targets.size(); ++i) targets[i] = &a.tiles[i];
    benchmark::DoNotOptimize(targets.data());
    MzPointsEvent e;
    e.Points = 2;
    for (auto _ : state) {
        for (int i = kListeners - 1; i >= 0; --i)
            targets[static_cast<std::size_t>(i)]->OnMzEvent(e);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(a.Total());
}
BENCHMARK(BM_VirtualLoopOneClass);

void BM_BusPublishOneClass(benchmark::State& state) {
    Tiles a;
    for (auto& l : a.tiles) MzEventStartListening<MzPointsEvent>(&l);
    const long before = g_allocations.load();
    for (auto _ : state) {
        MzPointsEvent::UpdatePoints(2);
        benchmark::ClobberMemory();
    }
    ReportAllocations(state, before);
    for (auto& l : a.tiles) MzEventStopListening<MzPointsEvent>(&l);
    benchmark::DoNotOptimize(a.Total());
}
BENCHMARK(BM_BusPublishOneClass);

#ifdef MZ_HAVE_SIGCXX
void BM_SigcxxOneClass(benchmark::State& state) {
    Tiles a;
    sigc::signal<void(MzPointsEvent)> signal;
    for (auto& l : a.tiles) signal.connect(sigc::mem_fun(l, &TileLike::Handle));
    MzPointsEvent e;
    e.Points = 2;
    const long before = g_allocations.load();
    for (auto _ : state) {
        signal.emit(e);
        benchmark::ClobberMemory();
    }
    ReportAllocations(state, before);
    benchmark::DoNotOptimize(a.Total());
}
BENCHMARK(BM_SigcxxOneClass);
#endif

void BM_BoostSignals2OneClass(benchmark::State& state) {
    Tiles a;
    boost::signals2::signal<void(MzPointsEvent)> signal;
    for (auto& l : a.tiles) signal.connect([p = &l](MzPointsEvent e) { p->Handle(e); });
    MzPointsEvent e;
    e.Points = 2;
    const long before = g_allocations.load();
    for (auto _ : state) {
        signal(e);
        benchmark::ClobberMemory();
    }
    ReportAllocations(state, before);
    benchmark::DoNotOptimize(a.Total());
}
BENCHMARK(BM_BoostSignals2OneClass);

}  // namespace

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

BENCHMARK_MAIN();
