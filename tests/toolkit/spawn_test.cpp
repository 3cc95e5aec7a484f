/*
 * Tests spawning objects from templates, which are functions that configure a fresh object. Each
 * spawned copy carries a stamp that records its spawner and the chain of spawners above it, so any
 * copy can be traced back to its root. The spawnable object fixes the template and the spawner
 * itself, while the plain manager follows the index and spawner it is given. A small test of the
 * integer identifier closes the set.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/scene.h"
#include "support/engine_fixture.h"
#include "toolkit/identifiers/int_identifier.h"
#include "toolkit/spawn/spawnable_object.h"
#include "toolkit/spawn/spawned_object.h"

namespace {

using Chain = std::vector<engine::GameObject*>;

// A template whose copies are spawners themselves, one level down the chain.
engine::Template Spawner(std::string name, engine::Template next) {
    // The closure owns its name and the next template, so it stays usable after this function
    // returns and can configure any number of copies.
    return [name = std::move(name), next = std::move(next)](engine::GameObject& go) {
        go.Name = name;
        auto& spawnable = go.AddComponent<MzSpawnableObject>();
        // A null next ends the chain: the copy is still a spawner but has nothing to spawn.
        if (next) spawnable.objectsToSpawn = {next};
    };
}

TEST(SpawnTest, ChainThreeDeepListsTheSpawnersFromTheRoot) {
    mztest::EngineHarness h;
    auto& root = h.CreateObject("Base");
    auto& baseSpawner = root.AddComponent<MzSpawnableObject>();
    // Reads from the outside in: the base spawns Unit, Unit spawns Fighter, and Fighter spawns
    // Ball.
    baseSpawner.objectsToSpawn = {Spawner("Unit", Spawner("Fighter", Spawner("Ball", nullptr)))};

    engine::GameObject* unit = baseSpawner.Spawn();
    engine::GameObject* fighter = unit->GetComponent<MzSpawnableObject>()->Spawn();
    engine::GameObject* ball = fighter->GetComponent<MzSpawnableObject>()->Spawn();

    auto* stamp = ball->GetComponent<MzSpawnedObject>();
    ASSERT_NE(stamp, nullptr);
    // The chain lists spawners only, root first, so the ball itself is not in it.
    EXPECT_EQ(stamp->ParentChain(), (Chain{&root, unit, fighter}));
    EXPECT_EQ(stamp->SpawnedBy.Get(), fighter);
    EXPECT_EQ(unit->GetComponent<MzSpawnedObject>()->ParentChain(), (Chain{&root}));

    // GetRootParent also logs the root's name, so earlier lines are dropped to leave exactly that
    // one.
    h.ClearLog();
    EXPECT_EQ(stamp->GetRootParent(), &root);
    ASSERT_EQ(h.Log().Lines().size(), 1u);
    EXPECT_EQ(h.Log().Lines()[0].text, "Base");
}

TEST(SpawnTest, SpawnableAlwaysCopiesItsFirstTemplateAsItself) {
    mztest::EngineHarness h;
    auto& unit = h.CreateObject("Unit");
    auto& point = unit.CreateChild("Spawn point");
    point.GetTransform().SetPosition({1, 2, 3});
    point.GetTransform().SetEulerAngles({0, 90, 0});
    auto& spawnable = unit.AddComponent<MzSpawnableObject>();
    spawnable.spawnAt = point.GetTransform();
    spawnable.objectsToSpawn = {[](engine::GameObject& go) { go.Name = "First"; },
                                [](engine::GameObject& go) { go.Name = "Second"; }};
    auto& stranger = h.CreateObject("Stranger");

    engine::GameObject* atPoint = spawnable.Spawn();
    EXPECT_EQ(atPoint->Name, "First");
    const glm::vec3 p = atPoint->GetTransform().Position();
    EXPECT_NEAR(glm::distance(p, glm::vec3(1, 2, 3)), 0.0f, 1e-5f);
    EXPECT_NEAR(atPoint->GetTransform().EulerAngles().y, 90.0f, 1e-3f);

    // Index 1 and the stranger are both disregarded: the copy is First and its spawner is the
    // unit. Only the requested position is used.
    engine::GameObject* asked = spawnable.Spawn({5, 0, 0}, glm::quat(1, 0, 0, 0), &stranger, 1);
    EXPECT_EQ(asked->Name, "First");
    EXPECT_EQ(asked->GetComponent<MzSpawnedObject>()->SpawnedBy.Get(), &unit);
    EXPECT_EQ(asked->GetTransform().Position(), glm::vec3(5, 0, 0));
}

TEST(SpawnTest, ManagerSpawnsByIndexAndReusesTheTemplatesStamp) {
    mztest::EngineHarness h;
    auto& owner = h.CreateObject("Spawner");
    // The plain manager: spawns the asked template for the asked spawner.
    class Manager : public MzSpawnManagerBase {};
    auto& manager = owner.AddComponent<Manager>();
    manager.objectsToSpawn = {[](engine::GameObject& go) { go.Name = "Plain"; },
                              [](engine::GameObject& go) {
                                  go.Name = "Stamped";
                                  go.AddComponent<MzSpawnedObject>();
                              }};
    auto& other = h.CreateObject("Other");

    engine::GameObject* copy = manager.Spawn({}, glm::quat(1, 0, 0, 0), &other, 1);
    EXPECT_EQ(copy->Name, "Stamped");
    // The template has already added a stamp, so the manager fills that one in. A second stamp
    // would leave GetComponent with two to choose from.
    EXPECT_EQ(copy->GetComponents<MzSpawnedObject>().size(), 1u);
    EXPECT_EQ(copy->GetComponent<MzSpawnedObject>()->ParentChain(), (Chain{&other}));

    // The values just outside the valid indices 0 and 1.
    for (int index : {-1, 2}) {
        SCOPED_TRACE(index);
        EXPECT_THROW(manager.Spawn({}, glm::quat(1, 0, 0, 0), &other, index), std::out_of_range);
    }
}

TEST(SpawnTest, AnUnstampedObjectHasNoRoot) {
    mztest::EngineHarness h;
    // The stamp is added by hand and not by a spawner, so its chain is empty and the root is null.
    auto& stamp = h.CreateObject("Loose").AddComponent<MzSpawnedObject>();
    EXPECT_EQ(stamp.GetRootParent(), nullptr);
    EXPECT_TRUE(stamp.ParentChain().empty());
}

TEST(IdentifierTest, IntIdentifierThroughItsInterface) {
    mztest::EngineHarness h;
    // Bound to the interface type, so the calls below go through its operations and not those of
    // the concrete class.
    IMzIdentifier<std::int32_t>& id = h.CreateObject("Tile").AddComponent<MzIntIdentifier>();
    id.SetId(7);
    EXPECT_EQ(id.GetId(), 7);
}

}  // namespace
