/*
 * Loads small scenes into an engine and checks which object two singleton bases hand out, and
 * when. Components append their lifecycle steps to a shared log, which the fixture clears, and
 * tests compare that log with the exact steps they expect. A plain singleton follows its scene and
 * can be null; a persistent one is created on demand, lives in the persistent scene and outlasts
 * loads. Objects declared in a scene builder wake after the builder returns, so fields set there
 * are in place by the first step.
 */
#include "framework/singleton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/scene.h"

namespace {

// Shared by all tests in this file. SingletonEarlyTest has no fixture to clear it and does not
// read it.
std::vector<std::string> g_steps;

class LevelBoss : public MzSingleton<LevelBoss> {};

}  // namespace

namespace singleton_test {

// The namespace is part of the expected name "AutoCreated_singleton_test::Keeper", so moving or
// renaming this class changes what the creation test must expect.
class Keeper : public MzPersistentSingleton<Keeper> {
  public:
    std::string label = "first";

  protected:
    void OnCreate() override {
        MzPersistentSingleton::OnCreate();
        g_steps.push_back(label + " create");
    }
    void OnEnable() override { g_steps.push_back(label + " enable"); }
    // Logged before the base step, because that step is where a surplus copy gets rid of itself:
    // its log must read start, disable, destroy.
    void OnStart() override {
        g_steps.push_back(label + " start");
        MzPersistentSingleton::OnStart();
    }
    void OnDisable() override { g_steps.push_back(label + " disable"); }
    void OnDestroy() override { g_steps.push_back(label + " destroy"); }
};

}  // namespace singleton_test

namespace {

using singleton_test::Keeper;

// Created with the scene, beside a persistent singleton's object.
class Neighbour : public engine::Component {
  public:
    std::string label = "neighbour";

  protected:
    void OnCreate() override { g_steps.push_back(label + " create"); }
};

// Asks for both managers from its creation or enable step, as a component placed before them does.
class Asker : public engine::Component {
  public:
    // Set by the scene builder, and read only once the component wakes.
    bool inCreate = true;
    LevelBoss* boss = nullptr;
    Keeper* keeper = nullptr;

  protected:
    void OnCreate() override {
        if (inCreate) Ask();
    }
    void OnEnable() override {
        if (!inCreate) Ask();
    }

  private:
    void Ask() {
        boss = LevelBoss::Instance();
        keeper = Keeper::Instance();
    }
};

class SingletonTest : public ::testing::Test {
  protected:
    // Members are built before this body runs, so the clear also drops anything logged while the
    // engine was constructed, besides what an earlier test left.
    SingletonTest() { g_steps.clear(); }
    engine::Engine eng;
};

}  // namespace

TEST_F(SingletonTest, SceneSingletonFollowsItsSceneAndTheLastRegistration) {
    eng.RegisterScene("One", [](engine::Scene& s) {
        s.CreateObject("first").AddComponent<LevelBoss>();
        s.CreateObject("second").AddComponent<LevelBoss>();
    });
    eng.RegisterScene("Two",
                      [](engine::Scene& s) { s.CreateObject("boss").AddComponent<LevelBoss>(); });
    eng.RegisterScene("Empty", [](engine::Scene&) {});

    eng.LoadSceneNow("One");
    eng.Step();
    ASSERT_NE(LevelBoss::Instance(), nullptr);
    // Both bosses register as they wake, and the later one takes the slot.
    EXPECT_EQ(LevelBoss::Instance()->GetGameObject().Name, "second");
    EXPECT_NE(eng.ActiveScene().Find("first"), nullptr);  // no duplicate handling

    eng.LoadSceneNow("Two");
    ASSERT_NE(LevelBoss::Instance(), nullptr);
    EXPECT_EQ(LevelBoss::Instance()->GetGameObject().Name, "boss");

    eng.LoadSceneNow("Empty");
    // Unlike Keeper, a plain singleton is not created on access, so a scene without one gives
    // null.
    EXPECT_EQ(LevelBoss::Instance(), nullptr);
    // An empty slot searches again on every access.
    auto& late = eng.ActiveScene().CreateObject("late");
    // Switched off before the component is added, so the boss does not wake and register; the
    // search must also pass over it while it is inactive.
    late.SetActive(false);
    auto& boss = late.AddComponent<LevelBoss>();
    EXPECT_EQ(LevelBoss::Instance(), nullptr);
    late.SetActive(true);
    EXPECT_EQ(LevelBoss::Instance(), &boss);
    // The boss is already awake and will not register again, so only a new search can fill the
    // emptied slot.
    LevelBoss::SetInstance(nullptr);
    EXPECT_EQ(LevelBoss::Instance(), &boss);
}

TEST_F(SingletonTest, PersistentSingletonIsCreatedOnFirstAccessAndSurvivesLoads) {
    eng.RegisterScene("Next", [](engine::Scene&) {});
    Keeper* keeper = Keeper::Instance();
    ASSERT_NE(keeper, nullptr);
    EXPECT_EQ(keeper->GetGameObject().Name, "AutoCreated_singleton_test::Keeper");
    EXPECT_EQ(keeper->GetGameObject().GetScene(), &eng.PersistentScene());
    // Create and enable run inside the Instance() call itself; start waits for the next Step.
    EXPECT_EQ(g_steps, (std::vector<std::string>{"first create", "first enable"}));

    eng.Step();
    eng.LoadSceneNow("Next");
    eng.Step();
    EXPECT_EQ(Keeper::Instance(), keeper);
    EXPECT_EQ(eng.PersistentScene().Roots().size(), 1u);
    // Start being the last entry shows that the load neither disabled nor destroyed the keeper.
    EXPECT_EQ(g_steps.back(), "first start");
}

TEST_F(SingletonTest, LaterCopyRunsItsEarlyStepsThenDestroysItsWholeObjectAtStart) {
    eng.RegisterScene("First", [](engine::Scene& s) {
        s.CreateObject("manager").AddComponent<Keeper>();
        s.CreateObject("neighbour").AddComponent<Neighbour>();
    });
    eng.RegisterScene("Second", [](engine::Scene& s) {
        auto& copy = s.CreateObject("copy");
        copy.AddComponent<Keeper>().label = "copy";
        copy.AddComponent<Neighbour>();
    });
    eng.LoadSceneNow("First");
    eng.Step();
    Keeper* first = Keeper::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetGameObject().Name, "manager");
    EXPECT_EQ(first->GetGameObject().GetScene(), &eng.PersistentScene());

    g_steps.clear();
    eng.LoadSceneNow("Second");
    eng.Step();
    EXPECT_EQ(Keeper::Instance(), first);
    EXPECT_EQ(eng.ActiveScene().Find("copy"), nullptr);
    // The copy's neighbour still wakes, since the copy goes only at its start step. Neighbour logs
    // no destruction, so the failed Find above is what shows the whole object went.
    EXPECT_EQ(g_steps, (std::vector<std::string>{"copy create", "copy enable", "neighbour create",
                                                 "copy start", "copy disable", "copy destroy"}));
}

TEST_F(SingletonTest, EveryObjectOfALoadingSceneWakesBesideAPersistentSingleton) {
    eng.RegisterScene("Boot", [](engine::Scene& s) {
        s.CreateObject("before").AddComponent<Neighbour>().label = "before";
        // This manager moves to the persistent scene, so objects stand on both sides of it to
        // reveal one that is skipped or woken twice.
        s.CreateObject("manager").AddComponent<Keeper>();
        s.CreateObject("after").AddComponent<Neighbour>().label = "after";
        auto& parent = s.CreateObject("parent");
        parent.CreateChild("copy").AddComponent<Keeper>().label = "copy";
        parent.CreateChild("sibling").AddComponent<Neighbour>().label = "sibling";
    });
    eng.LoadSceneNow("Boot");
    // Each object wakes exactly once (the order around the moved object is not part of the
    // contract).
    std::sort(g_steps.begin(), g_steps.end());
    // No Step has run, so there are no start entries and the nested copy still exists.
    EXPECT_EQ(g_steps, (std::vector<std::string>{"after create", "before create", "copy create",
                                                 "copy enable", "first create", "first enable",
                                                 "sibling create"}));
}

// A component that asks before the managers of its scene have woken gets those managers, never a
// made-up one; inactive copies are not taken.
TEST(SingletonEarlyTest, AnEarlyAskFindsTheScenesManagersBeforeTheyWake) {
    for (const bool inCreate : {true, false}) {
        SCOPED_TRACE(inCreate ? "asked on creation" : "asked on enable");
        // The slots are static and outlive an engine, so each round empties them before building
        // its own.
        LevelBoss::SetInstance(nullptr);
        Keeper::SetInstance(nullptr);
        engine::Engine fresh;
        fresh.RegisterScene("Level", [inCreate](engine::Scene& s) {
            // Placed first so that it wakes, and asks, while the managers below are still asleep.
            s.CreateObject("asker").AddComponent<Asker>().inCreate = inCreate;
            // Stands ahead of the active boss, so a search that accepted inactive objects could
            // return this one.
            auto& hidden = s.CreateObject("hidden");
            hidden.SetActive(false);
            hidden.AddComponent<LevelBoss>();
            s.CreateObject("boss").AddComponent<LevelBoss>();
            s.CreateObject("keeper").AddComponent<Keeper>().label = "configured";
        });
        fresh.LoadSceneNow("Level");
        fresh.Step();
        auto* asker = fresh.ActiveScene().Find("asker")->GetComponent<Asker>();
        ASSERT_NE(asker->boss, nullptr);
        EXPECT_EQ(asker->boss->GetGameObject().Name, "boss");
        EXPECT_EQ(LevelBoss::Instance(), asker->boss);
        ASSERT_NE(asker->keeper, nullptr);
        EXPECT_EQ(asker->keeper->label, "configured");
        // Had the ask created a keeper of its own, the configured one would have been the later
        // copy and destroyed at its start during Step.
        EXPECT_EQ(Keeper::Instance(), asker->keeper) << "the configured manager is not destroyed";
        EXPECT_EQ(asker->keeper->GetGameObject().GetScene(), &fresh.PersistentScene());
        for (const auto& root : fresh.PersistentScene().Roots())
            EXPECT_EQ(root->Name.find("AutoCreated_"), std::string::npos);
    }
}
