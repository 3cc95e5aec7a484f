// Navigation: the mesh built from a level's static colliders on its layers, agents walking it
// around obstacles and each other, stopping, resetting, destinations and agents off the mesh, and
// the game clock.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_mesh_surface.h"
#include "platform/nav/navigation_world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/rigidbody.h"
#include "support/engine_fixture.h"

namespace {

using engine::BoxCollider;
using engine::GameObject;
using engine::LayerMask;
using engine::NavigationWorld;
using engine::NavMeshAgent;
using engine::NavMeshSurface;

// A 20 x 30 m arena (top at y = 0) with a 10 m wall across its middle, from x = -7 to 3.
class NavTest : public mztest::EngineTest {
  protected:
    GameObject& Box(const char* name, glm::vec3 center, glm::vec3 size, const char* layer) {
        auto& go = harness.CreateObject(name);
        go.Layer = LayerMask::NameToLayer(layer);
        go.GetTransform().SetPosition(center);
        go.AddComponent<BoxCollider>().size = size;
        return go;
    }
    void Arena(bool wall = true) {
        Box("Ground", {0, -0.5f, 0}, {20, 1, 30}, "Ground");
        if (wall) Box("Wall", {-2, 1, 0}, {10, 2, 1}, "Default");
        auto& level = harness.CreateObject("Arena");
        surface = &level.AddComponent<NavMeshSurface>();
        surface->settings.agentRadius = 0.4f;
    }
    NavMeshAgent& Agent(const char* name, glm::vec3 at) {
        auto& go = harness.CreateObject(name);
        go.GetTransform().SetPosition(at);
        auto& agent = go.AddComponent<NavMeshAgent>();
        agent.radius = 0.4f;
        return agent;
    }
    static glm::vec3 At(const NavMeshAgent& a) { return a.GetTransform().Position(); }
    static float Flat(glm::vec3 a, glm::vec3 b) {
        return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z));
    }
    // Closer than `r` to the wall's footprint.
    static bool InWall(glm::vec3 p, float r) {
        const glm::vec2 nearest(std::clamp(p.x, -7.0f, 3.0f), std::clamp(p.z, -0.5f, 0.5f));
        return glm::distance(nearest, glm::vec2(p.x, p.z)) < r;
    }

    // Null until Arena() has run, so only tests that call it may read the settings through this
    // pointer.
    NavMeshSurface* surface = nullptr;
};

TEST_F(NavTest, MeshTakesOnlyStaticCollidersOfItsLayers) {
    Box("Ground", {0, -0.5f, 0}, {20, 1, 30}, "Ground");
    Box("Wall", {-2, 1, 0}, {10, 2, 1}, "Default");
    Box("Tiles", {0, 0.5f, 5}, {20, 1, 1}, "Board");  // not a chosen layer
    Box("Trigger", {0, 1, -5}, {20, 2, 1}, "Default").GetComponent<BoxCollider>()->isTrigger = true;
    Box("Crate", {0, 1, 10}, {20, 2, 1}, "Default").AddComponent<engine::Rigidbody>();
    auto& nav = NavigationWorld::Current();
    ASSERT_TRUE(nav.Build({}));
    std::vector<glm::vec3> corners;
    // Straight past the ignored ones; around the wall.
    ASSERT_TRUE(nav.CalculatePath({5, 0, -12}, {5, 0, 12}, corners));
    EXPECT_EQ(corners.size(), 2u);
    ASSERT_TRUE(nav.CalculatePath({-2, 0, -3}, {-2, 0, 3}, corners));
    EXPECT_GT(corners.size(), 2u);
    for (auto& c : corners) EXPECT_FALSE(InWall(c, 0.3f)) << c.x << ", " << c.z;
}

TEST_F(NavTest, MeshOfASceneIsBuiltWhenTheSceneIsAndAgainOnRequest) {
    harness.LoadScene("Arena", [](engine::Scene& scene) {
        auto& ground = scene.CreateObject("Ground");
        ground.Layer = LayerMask::NameToLayer("Ground");
        ground.GetTransform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<BoxCollider>().size = {20, 1, 30};
        scene.CreateObject("Arena").AddComponent<NavMeshSurface>();
    });
    // The scene's set-up made no call to build the mesh, so finding one here shows that loading
    // the scene did it.
    auto& nav = NavigationWorld::Current();
    ASSERT_TRUE(nav.HasMesh());
    std::vector<glm::vec3> corners;
    ASSERT_TRUE(nav.CalculatePath({-2, 0, -3}, {-2, 0, 3}, corners));
    EXPECT_EQ(corners.size(), 2u);
    // An obstacle put up later counts once the mesh is built again.
    Box("Wall", {-2, 1, 0}, {10, 2, 1}, "Default");
    // The wall was added after the mesh was made, and the path bends round it only after this
    // explicit build.
    ASSERT_TRUE(engine::Engine::Current().FindFirstActive<NavMeshSurface>()->BuildNavMesh());
    ASSERT_TRUE(nav.CalculatePath({-2, 0, -3}, {-2, 0, 3}, corners));
    EXPECT_GT(corners.size(), 2u);
}

// Joins the arena helpers with a float parameter, the stopping distance.
class NavStopTest : public NavTest, public ::testing::WithParamInterface<float> {};

TEST_P(NavStopTest, WalksAroundTheWallAndStopsWithinItsStoppingDistance) {
    {
        const float stopping = GetParam();
        Arena();
        auto& agent = Agent("Fighter", {-2, 0, -8});
        agent.stoppingDistance = stopping;
        const glm::vec3 goal{-2, 0, 8};
        ASSERT_TRUE(agent.SetDestination(goal));
        EXPECT_TRUE(agent.PathPending());
        float walked = 0;
        glm::vec3 last = At(agent);
        const bool arrived = harness.FramesUntil(
            [&] {
                EXPECT_FALSE(InWall(At(agent), 0.3f)) << At(agent).x << ", " << At(agent).z;
                walked += Flat(At(agent), last);
                last = At(agent);
                return agent.HasPath() && glm::length(agent.Velocity()) < 0.01f;
            },
            1200);
        ASSERT_TRUE(arrived);
        EXPECT_FALSE(agent.PathPending());
        EXPECT_LE(Flat(At(agent), goal), stopping + 0.1f);
        EXPECT_GE(Flat(At(agent), goal), stopping - 0.3f);
        EXPECT_NEAR(agent.RemainingDistance(), Flat(At(agent), goal), 0.1f);
        EXPECT_GT(walked, 16.0f + 2.0f - stopping) << "a detour round the wall";
        // Facing the way it walked, up the arena and round the wall's end at x = 3.
        EXPECT_GT(agent.GetTransform().Forward().z, 0.0f);
    }
}

TEST_F(NavTest, FollowsADestinationThatMovesEveryFrameAndStopsShortOfIt) {
    Arena();
    auto& agent = Agent("Fighter", {-2, 0, -8});
    agent.stoppingDistance = 1;
    glm::vec3 enemy{-6, 0, 3};
    // The enemy walks along behind the wall, then stands; the fighter chases it round the wall.
    const bool caught = harness.FramesUntil(
        [&] {
            if (enemy.x < 6) enemy.x += 2.0f / 60;
            agent.SetDestination(enemy);
            EXPECT_FALSE(InWall(At(agent), 0.3f)) << At(agent).x << ", " << At(agent).z;
            return enemy.x >= 6 && glm::length(agent.Velocity()) < 0.01f;
        },
        1200);
    ASSERT_TRUE(caught);
    EXPECT_LE(Flat(At(agent), enemy), 1.1f);
    EXPECT_GE(Flat(At(agent), enemy), 0.7f);
}

TEST_F(NavTest, StoppedAgentStandsKeepingItsPathAndWalksOnWhenStarted) {
    Arena(false);
    auto& agent = Agent("Fighter", {0, 0, -10});
    ASSERT_TRUE(agent.SetDestination({0, 0, 10}));
    harness.Seconds(1);
    agent.isStopped = true;
    // The agent gets a second to slow down, so the position noted next is one where it already
    // stands.
    harness.Seconds(1);  // brakes
    const glm::vec3 stood = At(agent);
    harness.Seconds(1);
    EXPECT_LT(Flat(At(agent), stood), 0.01f);
    EXPECT_LT(glm::length(agent.Velocity()), 0.01f);
    EXPECT_TRUE(agent.HasPath());
    // The remaining distance still runs from where it stands to the old goal, so the path was kept
    // and not merely hidden.
    EXPECT_NEAR(agent.RemainingDistance(), Flat(stood, {0, 0, 10}), 0.1f);

    // No new destination is given: clearing the flag has to be enough to walk on.
    agent.isStopped = false;
    EXPECT_TRUE(harness.FramesUntil([&] { return Flat(At(agent), {0, 0, 10}) < 0.1f; }));
}

TEST_F(NavTest, ResetPathForgetsTheDestinationUntilANewOne) {
    Arena(false);
    auto& agent = Agent("Fighter", {0, 0, -10});
    ASSERT_TRUE(agent.SetDestination({0, 0, 10}));
    harness.Seconds(1);
    agent.ResetPath();
    EXPECT_FALSE(agent.HasPath());
    // Without a path the distance is exactly zero, so a caller that reads a small value as arrival
    // has to check HasPath() too.
    EXPECT_EQ(agent.RemainingDistance(), 0.0f);
    harness.Seconds(1);
    const glm::vec3 stood = At(agent);
    harness.Seconds(1);
    EXPECT_LT(Flat(At(agent), stood), 0.01f);
    EXPECT_FALSE(agent.HasPath());

    ASSERT_TRUE(agent.SetDestination({5, 0, -10}));
    EXPECT_TRUE(harness.FramesUntil([&] { return Flat(At(agent), {5, 0, -10}) < 0.1f; }));
}

TEST_F(NavTest, TwoAgentsCrossingPassWithoutWalkingThroughEachOther) {
    Arena(false);
    auto& a = Agent("A", {0, 0, -8});
    auto& b = Agent("B", {0.1f, 0, 8});
    ASSERT_TRUE(a.SetDestination({0, 0, 8}));
    ASSERT_TRUE(b.SetDestination({0.1f, 0, -8}));
    float closest = 100;
    const bool crossed = harness.FramesUntil(
        [&] {
            closest = std::min(closest, Flat(At(a), At(b)));
            return Flat(At(a), {0, 0, 8}) < 0.2f && Flat(At(b), {0.1f, 0, -8}) < 0.2f;
        },
        1200);
    EXPECT_TRUE(crossed);
    EXPECT_GE(closest, 0.9f * (a.radius + b.radius));
}

// Standing agents stay in the crowd: one walking through where another stands steps around it,
// whether the stander is held on the way to a destination of its own or has none; the held one
// walks on to its destination afterwards.
class NavStanderTest : public NavTest, public ::testing::WithParamInterface<bool> {};

TEST_P(NavStanderTest, WalkerStepsAroundAStandingAgent) {
    const bool held = GetParam();
    Arena(false);
    auto& stander = Agent("Stander", {0, 0, 0});
    const glm::vec3 own{6, 0, 0};
    if (held) {
        stander.isStopped = true;
        ASSERT_TRUE(stander.SetDestination(own));
    }
    auto& walker = Agent("Walker", {0.05f, 0, -8});
    const glm::vec3 goal{0.05f, 0, 8};
    ASSERT_TRUE(walker.SetDestination(goal));
    float closest = 100;
    const bool passed = harness.FramesUntil(
        [&] {
            closest = std::min(closest, Flat(At(walker), At(stander)));
            return Flat(At(walker), goal) < 0.2f;
        },
        1200);
    EXPECT_TRUE(passed);
    EXPECT_GE(closest, 0.9f * (walker.radius + stander.radius));
    EXPECT_LT(Flat(At(stander), {0, 0, 0}), 1.0f) << "stood near its place";
    if (!held) return;
    EXPECT_TRUE(stander.HasPath());
    stander.isStopped = false;
    EXPECT_TRUE(harness.FramesUntil([&] { return Flat(At(stander), own) < 0.1f; }));
}

INSTANTIATE_TEST_SUITE_P(HeldOrIdle, NavStanderTest, ::testing::Bool());

TEST_F(NavTest, DestinationOffTheMeshIsTheNearestPointOnIt) {
    Arena(false);
    auto& agent = Agent("Fighter", {0, 0, 0});
    // A point off the mesh is still accepted. The agent takes the nearest mesh point as its
    // destination, here near x = 10 - 0.4 = 9.6.
    ASSERT_TRUE(agent.SetDestination({30, 3, 0}));  // beyond the arena's +X edge
    // The mesh edge lies the agent radius in from the arena's, to within a voxel.
    const float voxel = surface->settings.cellSize;
    EXPECT_NEAR(agent.Destination().x, 10 - surface->settings.agentRadius, voxel + 0.05f);
    EXPECT_NEAR(agent.Destination().z, 0, voxel);
    // Arrival is measured against the corrected destination, as the one asked for cannot be
    // reached.
    EXPECT_TRUE(harness.FramesUntil([&] { return Flat(At(agent), agent.Destination()) < 0.1f; }));
    EXPECT_NEAR(At(agent).y, 0, 0.05f) << "stands on the ground";
}

// One way of being without a mesh: `mesh` tells whether the arena exists from the start, and
// `error` is the text that follows the agent's name in the log line.
struct OffMeshCase {
    const char* name;
    bool mesh;
    glm::vec3 at;
    const char* error;
};

class NavOffMeshTest : public NavTest, public ::testing::WithParamInterface<OffMeshCase> {};

TEST_P(NavOffMeshTest, AgentSaysSoAndStandsStill) {
    const OffMeshCase& c = GetParam();
    if (c.mesh) Arena(false);
    auto& agent = Agent("Fighter", c.at);
    // The call returns false, but the destination is remembered: the end of this test relies on it
    // without setting it again.
    EXPECT_FALSE(agent.SetDestination({0, 0, 5}));
    harness.Seconds(1);
    EXPECT_EQ(At(agent), c.at);
    EXPECT_FALSE(agent.IsOnNavMesh());
    EXPECT_FALSE(agent.HasPath());
    EXPECT_EQ(agent.Velocity(), glm::vec3(0.0f));
    const auto errors = harness.Errors();
    // The failed call and a whole second of frames may together log one line only, so a stranded
    // agent does not flood the log.
    ASSERT_EQ(errors.size(), 1u) << "said once";
    EXPECT_EQ(errors[0], std::string("Navigation agent on \"Fighter\" ") + c.error);
    harness.ClearLog();

    // Put onto the mesh, it walks to the destination it was given.
    if (!c.mesh) Arena(false);
    // Moving the transform is all it takes; the agent has to notice by itself that it now stands
    // on the mesh.
    agent.GetTransform().SetPosition({0, 0, -5});
    EXPECT_TRUE(harness.FramesUntil([&] { return Flat(At(agent), {0, 0, 5}) < 0.1f; }));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NavOffMeshTest,
    ::testing::Values(
        OffMeshCase{
            "FarOffTheArena", true, {40, 0, 0}, "is not on the navigation mesh: it stands still"},
        OffMeshCase{
            "NoMesh", false, {0, 0, 0}, "has no navigation mesh to walk on: it stands still"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavTest, TimeScaleZeroFreezesAgents) {
    Arena(false);
    auto& agent = Agent("Fighter", {0, 0, -10});
    ASSERT_TRUE(agent.SetDestination({0, 0, 10}));
    harness.Seconds(0.5);
    engine::Time::SetTimeScale(0);
    const glm::vec3 frozen = At(agent);
    // With the clock stopped this second is not game time, and the position must stay equal to the
    // last bit.
    harness.Seconds(1);
    EXPECT_EQ(At(agent), frozen);
    engine::Time::SetTimeScale(0.5f);
    harness.Seconds(1);
    const float halfSpeed = Flat(At(agent), frozen);
    // One second at half scale is half a second of walking. At a speed of 4, say, the agent must
    // cover between 1.7 and 2.1 m; the slack is wider below, which leaves room for speeding up.
    EXPECT_GT(halfSpeed, 0.5f * agent.speed - 0.3f);
    EXPECT_LT(halfSpeed, 0.5f * agent.speed + 0.1f);
}

// Zero asks the agent to walk right up to the goal, 1.5 to halt clearly short of it.
INSTANTIATE_TEST_SUITE_P(StoppingDistances, NavStopTest, ::testing::Values(0.0f, 1.5f));

}  // namespace
