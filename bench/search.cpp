// The search a dragged merge unit makes every frame: a sphere around it over a base of twelve
// tiles (trigger boxes, all in range), tag-filtered, nearest first, then the searchable object's
// filter over the candidate. Goal: one search under 2 us (median, one core).
//
//   taskset -c 2 bench_search --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "toolkit/search/search_by_distance.h"
#include "toolkit/search/searchable_object.h"

namespace {

// Accepts any tile but the one the unit came from, like the merge filters do.
class NotTheStartTile : public MzSearchFilter {
  public:
    engine::GameObject* startTile = nullptr;
    bool ApplyFilter(engine::GameObject* obj) override { return obj != startTile; }
};

struct Board {
    engine::Engine engine;
    MzSearchableObject* searchable = nullptr;
    MzSearchByDistance* rule = nullptr;

    Board() {
        engine.RegisterScene("Level 1", [this](engine::Scene& s) {
            engine::GameObject* first = nullptr;
            for (int i = 0; i < 12; ++i) {
                engine::GameObject& tile = s.CreateObject("Tile " + std::to_string(i));
                tile.Tag = "Tile";
                const int row = i / 3;
                tile.GetTransform().SetPosition(
                    {static_cast<float>(i % 3) * 1.2f - 1.2f, 0, static_cast<float>(row) * 1.2f});
                auto& box = tile.AddComponent<engine::BoxCollider>();
                box.size = {1, 0.2f, 1};
                box.isTrigger = true;
                if (!first) first = &tile;
            }
            engine::GameObject& unit = s.CreateObject("Unit");
            unit.GetTransform().SetPosition({0.3f, 0.5f, 1.5f});
            rule = &unit.AddComponent<MzSearchByDistance>();
            rule->tagFilter = true;
            rule->tagToFilter = "Tile";
            rule->searchableRadius = 5;
            auto& filter = unit.AddComponent<NotTheStartTile>();
            filter.startTile = first;
            searchable = &unit.AddComponent<MzSearchableObject>();
            searchable->searchRule = rule;
            searchable->filters = {filter};
        });
        engine.LoadSceneNow("Level 1");
        engine.Step();
        engine::Physics::SyncTransforms();
    }
};

void BM_SearchNearestTile(benchmark::State& state) {
    Board board;
    engine::GameObject* found = nullptr;
    for (auto _ : state) {
        found = board.searchable->Search();
        benchmark::DoNotOptimize(found);
    }
    if (!found) state.SkipWithError("the search found no tile");
}
BENCHMARK(BM_SearchNearestTile);

void BM_SphereOverlapOnly(benchmark::State& state) {
    Board board;
    for (auto _ : state) {
        auto objects = board.rule->SearchForObjects();
        benchmark::DoNotOptimize(objects);
    }
}
BENCHMARK(BM_SphereOverlapOnly);

}  // namespace

BENCHMARK_MAIN();
