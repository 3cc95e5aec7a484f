// The navigation agent controller over the engine's agent on a small arena, and the destination
// holder.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_mesh_surface.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/layer_mask.h"
#include "support/engine_fixture.h"
#include "toolkit/navigation/destination_holder.h"
#include "toolkit/navigation/navmesh_agent_controller.h"

namespace {

// A controller wired to a real engine agent, both on one object, standing on ground that spans x
// from -10 to 10 and z from -15 to 15. The start at z = -10 and the destinations the tests walk to
// lie inside that area.
class NavmeshAgentTest : public mztest::EngineTest {
  protected:
    void SetUp() override {
        auto& ground = harness.CreateObject("Ground");
        ground.Layer = engine::LayerMask::NameToLayer("Ground");
        // The box is 1 unit high and centred at y = -0.5, so its top face lies at y = 0, the
        // height used for the start and the destinations.
        ground.GetTransform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<engine::BoxCollider>().size = {20, 1, 30};
        harness.CreateObject("Arena").AddComponent<engine::NavMeshSurface>();
        auto& go = harness.CreateObject("Fighter");
        go.GetTransform().SetPosition({0, 0, -10});
        agent = &go.AddComponent<engine::NavMeshAgent>();
        control = &go.AddComponent<MzNavmeshAgentController>();
        // The test assigns the agent by hand; a controller without this line only writes errors,
        // as the test with the lone controller shows.
        control->agent = agent;
    }
    glm::vec3 At() const { return agent->GetTransform().Position(); }
    bool Reaches(glm::vec3 p) {
        // Arrival is judged within 0.1 units, since a walking agent need not end exactly on the
        // requested point.
        return harness.FramesUntil([&] { return glm::distance(At(), p) < 0.1f; });
    }

    engine::NavMeshAgent* agent = nullptr;
    MzNavmeshAgentController* control = nullptr;
};

TEST_F(NavmeshAgentTest, SetDestinationStartsTheAgentOnlyWhenAsked) {
    // Stopping first gives the false flag a known state to preserve: the new destination must not
    // clear isStopped.
    control->StopAgent();
    control->SetDestination({0, 0, 10}, false);
    EXPECT_TRUE(agent->isStopped);
    harness.Seconds(1);
    EXPECT_EQ(At(), glm::vec3(0, 0, -10));
    EXPECT_EQ(control->GetSpeed(), 0.0f);
    // The path is computed even though the agent is stopped, so a later start has a route ready.
    EXPECT_TRUE(agent->HasPath()) << "worked out while it stands";
    EXPECT_FALSE(agent->PathPending());

    control->SetDestination({0, 0, 10}, true);
    EXPECT_FALSE(agent->isStopped);
    harness.Seconds(1);
    EXPECT_NEAR(control->GetSpeed(), agent->speed, 0.05f) << "walking at its top speed";
    // The reported speed is the length of the agent's velocity vector, hence the much tighter
    // tolerance than against the top speed.
    EXPECT_NEAR(control->GetSpeed(), glm::length(agent->Velocity()), 1e-6f);
    EXPECT_TRUE(Reaches({0, 0, 10}));
}

TEST_F(NavmeshAgentTest, ResetPathLeavesTheAgentStoppedUntilTheNextStartedDestination) {
    control->SetDestination({0, 0, 10}, true);
    harness.Seconds(1);
    control->ResetPath();
    EXPECT_TRUE(agent->isStopped);
    EXPECT_FALSE(agent->HasPath());
    harness.Seconds(1);
    // The reference position is sampled a second after the reset, so the exact comparison that
    // follows concerns an agent that has already come to rest.
    const glm::vec3 stood = At();
    harness.Seconds(1);
    EXPECT_EQ(At(), stood);

    // ResetPath left isStopped set, so this destination has to pass true to get the agent moving
    // again.
    control->SetDestination({5, 0, 0}, true);
    EXPECT_TRUE(Reaches({5, 0, 0}));
}

TEST_F(NavmeshAgentTest, SpeedOfAnAgentWithNoTopSpeedIsZero) {
    agent->speed = 0;
    control->SetDestination({0, 0, 10}, true);
    harness.Seconds(1);
    // The comparison is exact and would also fail on NaN, so a top speed of zero must not turn
    // into an undefined value.
    EXPECT_EQ(control->GetSpeed(), 0.0f);
    EXPECT_EQ(At(), glm::vec3(0, 0, -10));
}

TEST_F(NavmeshAgentTest, SwitchesReachTheAgent) {
    control->UpdatePosition(false);
    control->UpdateRotation(false);
    EXPECT_FALSE(agent->updatePosition);
    EXPECT_FALSE(agent->updateRotation);
    // The agent walks on its own; the object stays where it was, facing the way it faced.
    control->SetDestination({0, 0, 10}, true);
    harness.Seconds(1);
    EXPECT_EQ(At(), glm::vec3(0, 0, -10));
    // NextPosition is where the agent itself has got to. From z = -10 it must have advanced more
    // than 2 units in the second, while the object's transform has not moved.
    EXPECT_GT(agent->NextPosition().z, -8.0f);
    control->UpdatePosition(true);
    control->UpdateRotation(true);
    EXPECT_TRUE(agent->updatePosition && agent->updateRotation);

    control->DisableAgent();
    EXPECT_FALSE(agent->Enabled());
    control->EnableAgent();
    EXPECT_TRUE(agent->IsActiveAndEnabled());
}

TEST_F(NavmeshAgentTest, WithoutAnAgentEveryOperationSaysSoByName) {
    const std::function<void(MzNavmeshAgentController&)> ops[] = {
        [](auto& c) { c.UpdatePosition(true); },
        [](auto& c) { c.UpdateRotation(true); },
        [](auto& c) {
            c.SetDestination({1, 0, 1}, true);
        },
        [](auto& c) { c.StartAgent(); },
        [](auto& c) { c.StopAgent(); },
        [](auto& c) { c.EnableAgent(); },
        [](auto& c) { c.DisableAgent(); },
        [](auto& c) { EXPECT_EQ(c.GetSpeed(), 0.0f); },
        [](auto& c) { c.ResetPath(); },
    };
    const char* names[] = {"UpdatePosition", "UpdateRotation", "SetDestination",
                           "StartAgent",     "StopAgent",      "EnableAgent",
                           "DisableAgent",   "GetSpeed",       "ResetPath"};
    auto& lone = harness.CreateObject("Lone").AddComponent<MzNavmeshAgentController>();
    for (std::size_t i = 0; i < std::size(ops); ++i) {
        harness.ClearLog();
        ops[i](lone);
        ASSERT_EQ(harness.Errors().size(), 1u) << names[i];
        EXPECT_EQ(harness.Errors()[0],
                  std::string(names[i]) + " on Lone: no navigation agent is set");
    }
}

TEST(DestinationHolderTest, GivesItsTransformInWorldSpace) {
    mztest::EngineHarness harness;
    auto& holder = harness.CreateObject("Fighter").AddComponent<MzDestinationHolder>();
    // With no destination set, each getter falls back to a neutral value and writes one error,
    // which makes the two errors counted below.
    EXPECT_EQ(holder.GetDestinationPosition(), glm::vec3(0.0f));
    // The glm::quat constructor takes w first, so this is the identity rotation.
    EXPECT_EQ(holder.GetDestinationRotation(), glm::quat(1, 0, 0, 0));
    EXPECT_EQ(harness.Errors().size(), 2u);

    auto& parent = harness.CreateObject("Goal");
    parent.GetTransform().SetPosition({2, 0, 3});
    parent.GetTransform().SetEulerAngles({0, 90, 0});
    auto& spot = harness.CreateObject("Spot");
    spot.GetTransform().SetParent(&parent.GetTransform(), false);
    // The parent's 90 degree yaw turns the local offset (0, 0, 1) into (1, 0, 0) in the world.
    // Added to (2, 0, 3) that gives x = 3 and z = 3, whereas an unrotated offset would give z = 4.
    spot.GetTransform().SetLocalPosition({0, 0, 1});
    holder.SetDestination(&spot.GetTransform());
    EXPECT_EQ(holder.GetDestination(), &spot.GetTransform());
    const glm::vec3 p = holder.GetDestinationPosition();
    EXPECT_NEAR(p.x, 3, 1e-5f);
    EXPECT_NEAR(p.z, 3, 1e-5f);
    const glm::quat r = holder.GetDestinationRotation();
    // A quaternion and its negative describe the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(r, parent.GetTransform().Rotation())), 1.0f, 1e-5f);
}

}  // namespace
