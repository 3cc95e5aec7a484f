// Navigation on a merge-fight arena (20 x 30 m ground, two box obstacles) against the same work on
// bare Recast/Detour in this binary. Goals: building the navigation mesh within 1.2x of the bare
// build; one frame of 24 agents walking towards targets that move every frame within the cost of
// one bare crowd update of the same 24 agents, and under 100 us. The bare crowd of 96 is the twin
// of bench_merger's fight of 96.
//
// Both builds voxelise the same triangles with the same configuration and end with a Detour mesh
// and query ready; ours also gathers the triangles from the scene's colliders. In the crowd pair
// every agent is given its moved target every frame: the bare twin snaps it onto the mesh and
// requests it as a new move target, with the library's default crowd settings; ours goes through
// NavMeshAgent::SetDestination and the navigation world's update. Run on one core:
//   taskset -c 2 bench_nav --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>
#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>

#include <cmath>
#include <numbers>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_mesh_geometry.h"
#include "platform/nav/nav_mesh_settings.h"
#include "platform/nav/nav_mesh_surface.h"
#include "platform/nav/navigation_world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/layer_mask.h"

namespace {

// The number of walkers in both crowds. It also divides the circle in Start and Target, so
// changing it spaces the ring anew.
constexpr int kAgents = 24;
constexpr float kFrame = 1.0f / 60.0f;
// 240 frames of 1/60 s are 4 simulated seconds, run untimed so that the measured frames do not
// include the crowd setting off.
constexpr int kWarmFrames = 240;

// One box of the arena. The size is the full edge length; the layer name is used by the scene
// build alone, as the bare geometry has no layers.
struct Block {
    glm::vec3 center, size;
    const char* layer;
};
// The ground's centre is half its height below zero, so its top lies at y = 0, where Start and
// Target put their points. The two obstacles reach from y = 0 to y = 2.
const Block kArena[] = {
    {{0, -0.5f, 0}, {20, 1, 30}, "Ground"},
    {{-4, 1, -5}, {4, 2, 2}, "Default"},
    {{4, 1, 5}, {4, 2, 2}, "Default"},
};

// Both builds take their settings from here, so a change reaches both sides of the comparison. The
// radius must agree with the 0.4 given to the agents of either crowd, because the mesh is eroded
// by it.
engine::NavMeshSettings Settings() {
    engine::NavMeshSettings s;
    s.agentRadius = 0.4f;
    return s;
}

// Agent i of n starts on an inner ring and chases target i round an outer one, all turning
// together.
glm::vec3 Start(int i, int n = kAgents) {
    const float a = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(n);
    return {3 * std::cos(a), 0, 5 * std::sin(a)};
}
glm::vec3 Target(int i, int frame, int n = kAgents) {
    const float a = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(n) +
                    0.3f * kFrame * static_cast<float>(frame);
    return {7 * std::cos(a), 0, 11 * std::sin(a)};
}

// --- ours --------------------------------------------------------------------------------------

struct OurArena {
    // The engine holds the scene; surface and agents only point at components inside it. The scene
    // callback captures this, so an arena has to stay where it was constructed.
    engine::Engine engine;
    engine::NavMeshSurface* surface = nullptr;
    std::vector<engine::NavMeshAgent*> agents;
    int frame = 0;

    // Without agents the vector stays empty, and Frame, which indexes kAgents entries, must not be
    // called.
    explicit OurArena(bool withAgents) {
        engine.RegisterScene("Arena", [this, withAgents](engine::Scene& s) {
            for (const Block& b : kArena) {
                auto& go = s.CreateObject("Block");
                go.Layer = engine::LayerMask::NameToLayer(b.layer);
                go.GetTransform().SetPosition(b.center);
                // The collider takes the full size, whereas AddBox in ArenaGeometry takes half
                // extents.
                go.AddComponent<engine::BoxCollider>().size = b.size;
            }
            surface = &s.CreateObject("Arena").AddComponent<engine::NavMeshSurface>();
            surface->settings = Settings();
            if (!withAgents) return;
            for (int i = 0; i < kAgents; ++i) {
                auto& go = s.CreateObject("Fighter");
                go.GetTransform().SetPosition(Start(i));
                auto& agent = go.AddComponent<engine::NavMeshAgent>();
                agent.radius = 0.4f;
                // Agents are stored in creation order, so entry i is the one that began at
                // Start(i) and follows Target(i).
                agents.push_back(&agent);
            }
        });
        engine.LoadSceneNow("Arena");
    }

    void Frame() {
        ++frame;
        for (int i = 0; i < kAgents; ++i)
            agents[static_cast<std::size_t>(i)]->SetDestination(Target(i, frame));
        engine::NavigationWorld::Current().Update(kFrame);
    }
};

// --- bare --------------------------------------------------------------------------------------

struct BareMesh {
    // Owns both Detour objects. The query refers to the mesh and is therefore freed first; both
    // stay null when the build fails, which the free functions accept.
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    ~BareMesh() {
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
    }
};

engine::NavMeshGeometry ArenaGeometry() {
    engine::NavMeshGeometry g;
    // The quaternion is given w first, so this is no rotation.
    for (const Block& b : kArena) g.AddBox(b.center, glm::quat(1, 0, 0, 0), b.size * 0.5f);
    return g;
}

// The ordinary single-tile build, step by step.
bool BareBuild(const engine::NavMeshGeometry& g, const engine::NavMeshSettings& s, BareMesh& out) {
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentSlope;
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = 6.0f * cfg.cs;
    cfg.detailSampleMaxError = cfg.ch;
    const int nv = g.VertexCount(), nt = g.TriangleCount();
    rcCalcBounds(g.vertices.data(), nv, cfg.bmin, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    rcContext ctx(false);
    rcHeightfield* solid = rcAllocHeightfield();
    rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch);
    std::vector<unsigned char> areas(static_cast<std::size_t>(nt), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, g.vertices.data(), nv, g.triangles.data(),
                            nt, areas.data());
    rcRasterizeTriangles(&ctx, g.vertices.data(), nv, g.triangles.data(), areas.data(), nt, *solid,
                         cfg.walkableClimb);
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);
    rcCompactHeightfield* chf = rcAllocCompactHeightfield();
    rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf);
    rcFreeHeightField(solid);
    rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf);
    rcBuildDistanceField(&ctx, *chf);
    rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea);
    rcContourSet* cset = rcAllocContourSet();
    rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset);
    rcPolyMesh* pmesh = rcAllocPolyMesh();
    rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh);
    rcPolyMeshDetail* dmesh = rcAllocPolyMeshDetail();
    rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError,
                          *dmesh);
    rcFreeCompactHeightfield(chf);
    rcFreeContourSet(cset);
    for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = 1;
    dtNavMeshCreateParams p{};
    p.verts = pmesh->verts;
    p.vertCount = pmesh->nverts;
    p.polys = pmesh->polys;
    p.polyAreas = pmesh->areas;
    p.polyFlags = pmesh->flags;
    p.polyCount = pmesh->npolys;
    p.nvp = pmesh->nvp;
    p.detailMeshes = dmesh->meshes;
    p.detailVerts = dmesh->verts;
    p.detailVertsCount = dmesh->nverts;
    p.detailTris = dmesh->tris;
    p.detailTriCount = dmesh->ntris;
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.agentClimb;
    rcVcopy(p.bmin, pmesh->bmin);
    rcVcopy(p.bmax, pmesh->bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    const bool made = dtCreateNavMeshData(&p, &data, &size);
    rcFreePolyMesh(pmesh);
    rcFreePolyMeshDetail(dmesh);
    if (!made) return false;
    out.mesh = dtAllocNavMesh();
    out.mesh->init(data, size, DT_TILE_FREE_DATA);
    out.query = dtAllocNavMeshQuery();
    out.query->init(out.mesh, 2048);
    return true;
}

struct BareCrowd {
    BareMesh mesh;
    dtCrowd* crowd = dtAllocCrowd();
    dtQueryFilter filter;
    int agents;
    int frame = 0;

    explicit BareCrowd(int n = kAgents) : agents(n) {
        BareBuild(ArenaGeometry(), Settings(), mesh);
        crowd->init(agents, 1.0f, mesh.mesh);
        dtCrowdAgentParams p{};
        p.radius = 0.4f;
        p.height = 2.0f;
        p.maxAcceleration = 8.0f;
        p.maxSpeed = 3.5f;
        p.collisionQueryRange = p.radius * 12;
        p.pathOptimizationRange = p.radius * 30;
        p.separationWeight = 2;
        p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                        DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
        for (int i = 0; i < agents; ++i) {
            const glm::vec3 at = Start(i, agents);
            crowd->addAgent(&at.x, &p);
        }
    }
    ~BareCrowd() { dtFreeCrowd(crowd); }

    void Frame() {
        ++frame;
        const float extents[3] = {0.8f, 2.0f, 0.8f};
        for (int i = 0; i < agents; ++i) {
            const glm::vec3 t = Target(i, frame, agents);
            dtPolyRef ref = 0;
            float nearest[3];
            mesh.query->findNearestPoly(&t.x, extents, &filter, &ref, nearest);
            if (ref) crowd->requestMoveTarget(i, ref, nearest);
        }
        crowd->update(kFrame, nullptr);
    }
};

// --- benchmarks --------------------------------------------------------------------------------

void BM_NavMeshBuild(benchmark::State& state) {
    // The scene is loaded once, outside the timing, and the same surface is rebuilt in each
    // iteration.
    OurArena arena(false);
    for (auto _ : state) benchmark::DoNotOptimize(arena.surface->BuildNavMesh());
}
BENCHMARK(BM_NavMeshBuild)->Unit(benchmark::kMillisecond);

void BM_NavMeshBuild_BareRecast(benchmark::State& state) {
    const engine::NavMeshGeometry g = ArenaGeometry();
    for (auto _ : state) {
        // Declared inside the loop, so each pass also times the release of the mesh and query.
        BareMesh mesh;
        benchmark::DoNotOptimize(BareBuild(g, Settings(), mesh));
    }
}
BENCHMARK(BM_NavMeshBuild_BareRecast)->Unit(benchmark::kMillisecond);

void BM_CrowdFrame24(benchmark::State& state) {
    OurArena arena(true);
    for (int i = 0; i < kWarmFrames; ++i) arena.Frame();
    for (auto _ : state) arena.Frame();
    // Shown beside the twin's: both crowds are walking, not standing.
    float speed = 0;
    // Velocities are read once after the loop, so the counter is the mean over agents in the last
    // frame, not over time.
    for (auto* a : arena.agents) speed += glm::length(a->Velocity());
    state.counters["mean_speed"] = speed / kAgents;
}
BENCHMARK(BM_CrowdFrame24)->Unit(benchmark::kMicrosecond);

void BM_CrowdFrame24_BareDetourCrowd(benchmark::State& state) {
    BareCrowd bare;
    for (int i = 0; i < kWarmFrames; ++i) bare.Frame();
    for (auto _ : state) bare.Frame();
    float speed = 0;
    for (int i = 0; i < kAgents; ++i) speed += dtVlen(bare.crowd->getAgent(i)->vel);
    state.counters["mean_speed"] = speed / kAgents;
}
BENCHMARK(BM_CrowdFrame24_BareDetourCrowd)->Unit(benchmark::kMicrosecond);

// The bare crowd of 96 (the twin of bench_merger's fight of 96): four times as many agents on the
// same rings, pushed apart by the crowd while it warms up.
void BM_CrowdFrame96_BareDetourCrowd(benchmark::State& state) {
    BareCrowd bare(96);
    for (int i = 0; i < kWarmFrames; ++i) bare.Frame();
    for (auto _ : state) bare.Frame();
    float speed = 0;
    for (int i = 0; i < bare.agents; ++i) speed += dtVlen(bare.crowd->getAgent(i)->vel);
    state.counters["mean_speed"] = speed / static_cast<float>(bare.agents);
}
BENCHMARK(BM_CrowdFrame96_BareDetourCrowd)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
