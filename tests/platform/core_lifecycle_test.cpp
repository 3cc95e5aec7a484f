// The component lifecycle: the order of the steps on scene load, at run time, on activation changes
// and on deferred destruction; templates; exceptions that escape steps; persistent objects;
// lookups.

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "support/engine_fixture.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Scene;
using mztest::EngineTest;
using mztest::Recorder;
using Lines = std::vector<std::string>;

// Every line of `earlier` comes before every line of `later` in the journal.
void ExpectAllBefore(const mztest::Journal& j, const Lines& earlier, const Lines& later) {
    // The strictest comparison is used for repeated lines: the last occurrence of the earlier one
    // against the first of the later one. Presence is asserted first, because a missing line
    // yields a negative index and would otherwise pass as coming before everything.
    for (const auto& e : earlier)
        for (const auto& l : later) {
            ASSERT_GE(j.IndexOf(e), 0) << e;
            ASSERT_GE(j.IndexOf(l), 0) << l;
            EXPECT_LT(j.LastIndexOf(e), j.IndexOf(l)) << e << " should come before " << l;
        }
}

// --- Scene load ---------------------------------------------------------------------------------

TEST_F(EngineTest, LoadingSceneCreatesAndEnablesEverythingBeforeAnyStart) {
    auto& j = harness.journal;
    // The builder only assembles objects; their components wake once it has returned. That is why
    // the object C can be switched off after its component was added and still leave no line in
    // the journal.
    harness.LoadScene("Field", [&](Scene& s) {
        GameObject& a = s.CreateObject("A");
        a.AddComponent<Recorder>(j, "a1").recordUpdates = true;
        // A start step that adds work must not run before the others are created and enabled.
        a.AddComponent<Recorder>(j, "a2").onStart = [&](Recorder&) { j.Add("a2 started"); };
        a.CreateChild("B").AddComponent<Recorder>(j, "b").recordUpdates = true;
        GameObject& c = s.CreateObject("C");
        c.AddComponent<Recorder>(j, "c");
        c.SetActive(false);
        // Nothing wakes while the builder runs.
        EXPECT_TRUE(j.Lines().empty());
    });

    // Waking goes through the tree parents first, and each component is created and enabled before
    // the next one is touched.
    EXPECT_EQ(j.Lines(),
              (Lines{"a1.create", "a1.enable", "a2.create", "a2.enable", "b.create", "b.enable"}));
    harness.Frames(1);
    ExpectAllBefore(j, {"a1.create", "a2.enable", "b.enable"}, {"a1.start", "a2.start", "b.start"});
    ExpectAllBefore(j, {"a1.start", "a2.start", "b.start"}, {"a1.update", "b.update"});
    EXPECT_FALSE(j.Has("c.create")) << "components of inactive objects stay asleep";
}

TEST_F(EngineTest, StartRunsOnceBeforeTheFirstUpdateAndUpdatesRunEveryFrame) {
    Recorder& r = harness.CreateRecorder("r");
    r.recordUpdates = true;
    // Outside a builder, a component wakes as soon as it is added. Take returns the lines and
    // empties the journal, so the next comparison begins with the start step.
    EXPECT_EQ(harness.journal.Take(), (Lines{"r.create", "r.enable"}));
    harness.Frames(3);
    EXPECT_EQ(harness.journal.Lines(), (Lines{"r.start", "r.update", "r.update", "r.update"}));
}

// --- Run time -----------------------------------------------------------------------------------

TEST_F(EngineTest, ComponentAddedAtRunTimeWakesAtOnceAndStartsBeforeTheNextFrameUpdates) {
    auto& j = harness.journal;
    Recorder& host = harness.CreateRecorder("host");
    host.recordUpdates = true;
    harness.Frames(1);
    j.Clear();
    bool added = false;
    host.onUpdate = [&](Recorder& self) {
        // The hook runs on every update, so the flag keeps it from adding another component each
        // frame.
        if (added) return;
        added = true;
        // Recording is switched on after the component has already woken, which is early enough
        // because its first update comes in a later frame.
        self.GetGameObject().AddComponent<Recorder>(j, "late").recordUpdates = true;
        j.Add("added");
    };
    harness.Frames(1);
    // The line "added" comes last, which proves that creation and enabling happen inside the
    // AddComponent call. The newcomer gets neither a start nor an update in the frame that adds
    // it.
    EXPECT_EQ(j.Take(), (Lines{"host.update", "late.create", "late.enable", "added"}));
    harness.Frames(1);
    // The pending start runs ahead of all updates of the frame, even that of the host, which is
    // older.
    EXPECT_EQ(j.Take(), (Lines{"late.start", "host.update", "late.update"}));
}

TEST_F(EngineTest, TemplateCopiesLandAtPositionAndRotationUnderTheParentAndWakeAtOnce) {
    auto& j = harness.journal;
    GameObject& parent = harness.CreateObject("Parent");
    // An offset and a scale on the parent separate world from local coordinates. To land at world
    // (1, 2, 3), the copy needs the local position (-4.5, 1, 1.5), since (1 - 10) / 2 = -4.5.
    parent.GetTransform().SetLocalPosition({10, 0, 0});
    parent.GetTransform().SetLocalScale(glm::vec3(2));
    harness.Frames(1);

    const engine::Template ball = [&](GameObject& go) {
        go.Tag = "Football";
        go.AddComponent<Recorder>(j, "ball");
        go.CreateChild("Shadow").AddComponent<Recorder>(j, "shadow");
    };
    const glm::quat turn = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    GameObject& copy = engine::Instantiate(ball, {1, 2, 3}, turn, &parent.GetTransform(), "Ball");
    // Without a parent, the copy becomes a root of the active scene, as the checks on its scene
    // and parent below confirm.
    GameObject& second = engine::Instantiate(ball, {0, 0, 0});

    EXPECT_EQ(copy.GetTransform().Parent(), &parent.GetTransform());
    EXPECT_EQ(copy.Name, "Ball");
    EXPECT_EQ(copy.Tag, "Football");
    const glm::vec3 p = copy.GetTransform().Position();
    EXPECT_NEAR(p.x, 1, 1e-4f);
    EXPECT_NEAR(p.y, 2, 1e-4f);
    EXPECT_NEAR(p.z, 3, 1e-4f);
    const glm::quat q = copy.GetTransform().Rotation();
    // A quaternion and its negative describe the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(q, turn)), 1.0f, 1e-5f);
    ASSERT_NE(copy.FindChild("Shadow"), nullptr);
    EXPECT_NE(copy.InstanceId(), second.InstanceId());
    EXPECT_NE(copy.FindChild("Shadow")->InstanceId(), second.FindChild("Shadow")->InstanceId());
    EXPECT_EQ(second.GetScene(), &harness.ActiveScene());
    EXPECT_EQ(second.GetTransform().Parent(), nullptr);

    // The first copy is built and fully awake before the second begins. Within a copy, the child's
    // component follows the parent's.
    EXPECT_EQ(j.Take(), (Lines{"ball.create", "ball.enable", "shadow.create", "shadow.enable",
                               "ball.create", "ball.enable", "shadow.create", "shadow.enable"}));
    harness.Frames(1);
    EXPECT_EQ(j.Count("ball.start"), 2);
    EXPECT_EQ(j.Count("shadow.start"), 2);
}

TEST_F(EngineTest, ObjectsAlreadyAwakeReactAtOnceToChangesMadeWhileATemplateIsCopied) {
    auto& j = harness.journal;
    GameObject& lamp = harness.CreateObject("Lamp");
    Recorder& switchable = lamp.AddComponent<Recorder>(j, "lamp");
    GameObject& sleeper = harness.CreateObject("Sleeper");
    sleeper.SetActive(false);
    sleeper.AddComponent<Recorder>(j, "sleeper");
    harness.Frames(1);
    j.Take();

    // A template whose builder switches things outside the copy: they change now, while the copy's
    // own components still wait for the end of the build.
    const engine::Template tmpl = [&](GameObject& go) {
        go.AddComponent<Recorder>(j, "copy");
        switchable.SetEnabled(false);
        sleeper.SetActive(true);
        j.Add("built");
    };
    engine::Instantiate(tmpl);
    EXPECT_EQ(j.Take(), (Lines{"lamp.disable", "sleeper.create", "sleeper.enable", "built",
                               "copy.create", "copy.enable"}));
}

TEST_F(EngineTest, TemplateCopiedInsideASceneBuilderWakesWithTheScene) {
    auto& j = harness.journal;
    const engine::Template tile = [&](GameObject& go) { go.AddComponent<Recorder>(j, "tile"); };
    harness.LoadScene("Board", [&](Scene& s) {
        GameObject& board = s.CreateObject("Board");
        board.AddComponent<Recorder>(j, "board");
        // The four-number argument is the identity rotation. Instantiating here must not wake the
        // tile early, because the surrounding builder is still running.
        engine::Instantiate(tile, {1, 0, 0}, {1, 0, 0, 0}, &board.GetTransform());
        engine::Instantiate(tile, {2, 0, 0});
        EXPECT_TRUE(j.Lines().empty());
    });
    // Two roots: the board, which holds the first tile as its child, and the second tile, which
    // was given no parent.
    EXPECT_EQ(harness.ActiveScene().Roots().size(), 2u);
    EXPECT_EQ(j.Lines(), (Lines{"board.create", "board.enable", "tile.create", "tile.enable",
                                "tile.create", "tile.enable"}));
}

// --- Activation ---------------------------------------------------------------------------------

TEST_F(EngineTest, DeactivatingASubtreeDisablesItAndActivatingEnablesItAgain) {
    auto& j = harness.journal;
    GameObject& root = harness.CreateObject("Root");
    Recorder& top = root.AddComponent<Recorder>(j, "root");
    top.recordUpdates = true;
    GameObject& child = root.CreateChild("Child");
    child.AddComponent<Recorder>(j, "child").recordUpdates = true;
    GameObject& sleeper = root.CreateChild("Sleeper");
    // Switched off on its own account, so activating the root later must leave it asleep.
    sleeper.SetActive(false);
    sleeper.AddComponent<Recorder>(j, "sleeper");
    harness.Frames(1);
    j.Clear();

    root.SetActive(false);
    // The child's own flag stays set while its effective state follows the parent. This is what
    // lets reactivation restore the subtree without remembering which children were on.
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(child.ActiveSelf());
    // The lines are there before any frame has run, parent first. The sleeper is missing because
    // it was not active to begin with.
    EXPECT_EQ(j.Take(), (Lines{"root.disable", "child.disable"}));
    harness.Frames(2);
    EXPECT_TRUE(j.Take().empty()) << "no per-frame steps while inactive";

    root.SetActive(true);
    EXPECT_EQ(j.Take(), (Lines{"root.enable", "child.enable"}));
    harness.Frames(1);
    EXPECT_EQ(j.Take(), (Lines{"root.update", "child.update"})) << "start runs only once";

    // The first activation of an object runs its creation step too.
    sleeper.SetActive(true);
    EXPECT_EQ(j.Take(), (Lines{"sleeper.create", "sleeper.enable"}));
    harness.Frames(1);
    EXPECT_TRUE(j.Has("sleeper.start"));
}

TEST_F(EngineTest, DisablingAComponentStopsOnlyThatComponent) {
    auto& j = harness.journal;
    GameObject& go = harness.CreateObject("Go");
    Recorder& a = go.AddComponent<Recorder>(j, "a");
    Recorder& b = go.AddComponent<Recorder>(j, "b");
    a.recordUpdates = b.recordUpdates = true;
    harness.Frames(1);
    j.Clear();

    a.SetEnabled(false);
    EXPECT_FALSE(a.IsActiveAndEnabled());
    harness.Frames(1);
    EXPECT_EQ(j.Take(), (Lines{"a.disable", "b.update"}));
    a.SetEnabled(true);
    harness.Frames(1);
    // Disabling takes a component out of the update order and enabling appends it at the end, so
    // "a" now updates after "b" although it was added first.
    EXPECT_EQ(j.Take(), (Lines{"a.enable", "b.update", "a.update"}));
}

TEST_F(EngineTest, ReparentingUnderAnInactiveParentDisablesAndBackEnables) {
    auto& j = harness.journal;
    GameObject& shelf = harness.CreateObject("Shelf");
    shelf.SetActive(false);
    Recorder& r = harness.CreateRecorder("r");
    harness.Frames(1);
    j.Clear();
    // Moving the object changes its effective activity, and the component reacts inside SetParent
    // without waiting for a frame. Moving it back enables it again, with no second creation or
    // start.
    r.GetTransform().SetParent(&shelf.GetTransform());
    EXPECT_EQ(j.Take(), (Lines{"r.disable"}));
    r.GetTransform().SetParent(nullptr);
    EXPECT_EQ(j.Take(), (Lines{"r.enable"}));
}

TEST_F(EngineTest, ComponentDisabledInTheBuilderIsCreatedButNotEnabledOrStarted) {
    auto& j = harness.journal;
    Recorder* r = nullptr;
    harness.LoadScene("S", [&](Scene& s) {
        // The address is carried out of the builder so the test can enable the component later;
        // the scene owns it and stays loaded for the whole test.
        r = &s.CreateObject("Go").AddComponent<Recorder>(j, "r");
        r->SetEnabled(false);
    });
    harness.Frames(2);
    // Creation depends on the object being active, whereas enabling and starting also need the
    // component's own flag. Two frames pass to show that the start is held back.
    EXPECT_EQ(j.Take(), (Lines{"r.create"}));
    r->SetEnabled(true);
    harness.Frames(1);
    EXPECT_EQ(j.Take(), (Lines{"r.enable", "r.start"}));
}

TEST_F(EngineTest, ComponentDeactivatedBeforeItsStartStartsWhenActiveAgain) {
    auto& j = harness.journal;
    Recorder& r = harness.CreateRecorder("r");
    // The component is already created and enabled here but has not had its start step, which
    // comes with a frame. That start must be neither run while inactive nor lost, and the final
    // count also rules out a double start.
    r.GetGameObject().SetActive(false);
    harness.Frames(1);
    EXPECT_FALSE(j.Has("r.start"));
    r.GetGameObject().SetActive(true);
    harness.Frames(1);
    EXPECT_EQ(j.Count("r.start"), 1);
}

// --- Destruction --------------------------------------------------------------------------------

TEST_F(EngineTest, DestructionWaitsForTheEndOfTheFrameThenDisablesAndDestroys) {
    auto& j = harness.journal;
    GameObject& go = harness.CreateObject("Doomed");
    Recorder& self = go.AddComponent<Recorder>(j, "doomed");
    self.recordUpdates = true;
    go.CreateChild("Child").AddComponent<Recorder>(j, "child");
    GameObject& asleep = go.CreateChild("Asleep");
    // Stays inactive throughout, so its component is not created and must get neither a disable
    // nor a destroy step when the tree goes away.
    asleep.SetActive(false);
    asleep.AddComponent<Recorder>(j, "asleep");
    Recorder& watcher = harness.CreateRecorder("watcher");
    watcher.recordUpdates = true;
    harness.Frames(1);
    j.Clear();

    // Handles to the object, a component, a child and a transform are taken while all are alive.
    // They must turn empty by themselves after destruction, where raw references would dangle.
    Ref<GameObject> ref(go);
    Ref<Recorder> compRef(self);
    Ref<GameObject> childRef(go.FindChild("Child"));
    Ref<engine::Transform> transformRef(go.GetTransform());
    bool destroyed = false;
    self.onUpdate = [&](Recorder& me) {
        if (destroyed) return;
        destroyed = true;
        engine::Destroy(me.GetGameObject());
        EXPECT_TRUE(me.GetGameObject().DestroyQueued());
    };
    // Updates after the doomed object in the same frame, so it shows whether an object queued for
    // destruction is still reachable by others until the frame ends.
    watcher.onUpdate = [&](Recorder&) { j.Add(ref ? "watcher sees it" : "watcher sees none"); };
    harness.Frames(1);

    // The whole tree is disabled before anything in it is destroyed, so a destroy step finds its
    // relatives already switched off. Parents come before children in both passes.
    EXPECT_EQ(j.Take(),
              (Lines{"doomed.update", "watcher.update", "watcher sees it", "doomed.disable",
                     "child.disable", "doomed.destroy", "child.destroy"}));
    EXPECT_FALSE(ref);
    EXPECT_FALSE(compRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(transformRef);
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_EQ(harness.ActiveScene().Find("Doomed"), nullptr);
    harness.Frames(1);
    EXPECT_EQ(j.Take(), (Lines{"watcher.update", "watcher sees none"}));
}

TEST_F(EngineTest, DestroyingOneComponentLeavesTheObject) {
    auto& j = harness.journal;
    GameObject& go = harness.CreateObject("Go");
    Recorder& a = go.AddComponent<Recorder>(j, "a");
    go.AddComponent<Recorder>(j, "b").recordUpdates = true;
    harness.Frames(1);
    j.Clear();
    Ref<Recorder> ra(a);
    engine::Destroy(a);
    // Queuing alone does not clear the handle; it stays valid until the end of the next frame.
    EXPECT_TRUE(ra);
    harness.Frames(1);
    // The other component still gets its update before the queued one is torn down.
    EXPECT_EQ(j.Take(), (Lines{"b.update", "a.disable", "a.destroy"}));
    EXPECT_FALSE(ra);
    EXPECT_EQ(go.GetComponents<Recorder>().size(), 1u);
}

TEST_F(EngineTest, DestroyingTwiceAndDestroyingInDestroyStepsIsSafe) {
    auto& j = harness.journal;
    Recorder& a = harness.CreateRecorder("a");
    Recorder& b = harness.CreateRecorder("b");
    Ref<GameObject> rb(b.GetGameObject());
    // Queues a second object while the first is being destroyed. The handle is tested first
    // because dereferencing it is valid only while that object exists.
    a.onDestroy = [&](Recorder&) {
        if (rb) engine::Destroy(*rb);
    };
    harness.Frames(1);
    engine::Destroy(a.GetGameObject());
    // Queued twice on purpose: the destroy step must still run once.
    engine::Destroy(a.GetGameObject());
    harness.Frames(1);
    EXPECT_EQ(j.Count("a.destroy"), 1);
    // A single frame covers both, so work queued during the destruction pass is handled in that
    // same pass and not left for the next frame.
    EXPECT_EQ(j.Count("b.destroy"), 1);
    EXPECT_FALSE(rb);
    EXPECT_TRUE(harness.ActiveScene().Roots().empty());
}

// --- Exceptions ---------------------------------------------------------------------------------

struct ThrowCase {
    const char* step;
    // A pointer to the member of Recorder that holds the hook, so one test body can make a
    // different step throw in each case.
    Recorder::Hook Recorder::*hook;
};

// EngineTest is an ordinary fixture, so the parameter support is mixed in through GoogleTest's
// separate interface.
class StepExceptionTest : public EngineTest, public ::testing::WithParamInterface<ThrowCase> {};

TEST_P(StepExceptionTest, IsLoggedWithObjectAndComponentAndTheFrameGoesOn) {
    const ThrowCase& c = GetParam();
    auto& j = harness.journal;
    GameObject& go = harness.CreateObject("Thrower");
    go.SetActive(false);  // asleep until the hook is in place
    Recorder& bad = go.AddComponent<Recorder>(j, "bad");
    // Fills the hook chosen by the case. It has to be in place before activation, because creation
    // and enabling run inside SetActive.
    bad.*(c.hook) = [](Recorder&) { throw std::runtime_error("kaboom"); };
    go.SetActive(true);
    Recorder& good = harness.CreateRecorder("good");
    good.recordUpdates = true;
    harness.Frames(1);
    go.SetActive(false);  // reaches the disable step
    harness.Frames(1);
    engine::Destroy(go);  // and the destroy step
    harness.Frames(1);

    const auto errors = harness.Errors();
    // Exactly one error is expected in every case: the object is active for one frame, so even the
    // update hook throws once, and the failure must not be reported again by later steps.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("kaboom"), std::string::npos);
    EXPECT_NE(errors[0].find(c.step), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("Recorder"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("\"Thrower\""), std::string::npos) << errors[0];
    // One update for each of the three frames, so the exception did not cut a frame short for
    // other components.
    EXPECT_EQ(good.Updates(), 3);
}

// The first value has to appear in the logged message as the name of the step, and it also names
// the test case.
INSTANTIATE_TEST_SUITE_P(Steps, StepExceptionTest,
                         ::testing::Values(ThrowCase{"creation", &Recorder::onCreate},
                                           ThrowCase{"enable", &Recorder::onEnable},
                                           ThrowCase{"start", &Recorder::onStart},
                                           ThrowCase{"update", &Recorder::onUpdate},
                                           ThrowCase{"disable", &Recorder::onDisable},
                                           ThrowCase{"destroy", &Recorder::onDestroy}),
                         [](const auto& info) { return std::string(info.param.step); });

TEST_F(EngineTest, ThrowingUpdateKeepsUpdatingEveryFrame) {
    Recorder& bad = harness.CreateRecorder("bad");
    // Throws an int, which a handler for std::exception alone would let through.
    bad.onUpdate = [](Recorder&) { throw 42; };
    harness.Frames(3);
    // The update is counted although its hook throws, and the component stays in the update list
    // instead of being dropped after the first failure.
    EXPECT_EQ(bad.Updates(), 3);
    EXPECT_EQ(harness.Errors().size(), 3u);
}

// --- Objects ------------------------------------------------------------------------------------

TEST_F(EngineTest, PersistentObjectsSurviveSceneLoads) {
    auto& j = harness.journal;
    harness.GetEngine().RegisterScene("Next", [&](Scene& s) { s.CreateObject("Fresh"); });
    Ref<GameObject> keeper;
    Ref<GameObject> local;
    harness.LoadScene("First", [&](Scene& s) {
        GameObject& k = s.CreateObject("Keeper");
        k.AddComponent<Recorder>(j, "keeper").recordUpdates = true;
        k.MarkPersistent();
        // A component added after marking, still inside the builder.
        k.CreateChild("Part").AddComponent<Recorder>(j, "part");
        keeper = k;
        local = s.CreateObject("Local");
    });
    EXPECT_TRUE(j.Has("keeper.enable"));
    EXPECT_TRUE(j.Has("part.enable"));
    harness.Frames(1);

    // Unlike the direct load used by the fixture, this request is followed by a frame before the
    // result is checked.
    engine::SceneManager::LoadScene("Next");
    harness.Frames(1);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Next");
    EXPECT_FALSE(local);
    ASSERT_TRUE(keeper);
    EXPECT_EQ(keeper->GetScene(), &harness.GetEngine().PersistentScene());
    // The object moves across without being switched off on the way, so its components notice
    // nothing of the scene change.
    EXPECT_FALSE(j.Has("keeper.disable"));
    // Taken as a baseline after the switch, so the test requires one update per later frame
    // without fixing how many ran during the load.
    const int updates = keeper->GetComponent<Recorder>()->Updates();
    harness.Frames(2);
    EXPECT_EQ(keeper->GetComponent<Recorder>()->Updates(), updates + 2);
}

TEST_F(EngineTest, ObjectsMarkedPersistentWhileTheSceneWakesLeaveNoSiblingAsleep) {
    auto& j = harness.journal;
    harness.LoadScene("Boot", [&](Scene& s) {
        // Like a game-wide manager that keeps itself alive from its creation step.
        s.CreateObject("Manager").AddComponent<Recorder>(j, "manager").onCreate = [](Recorder& r) {
            r.GetGameObject().MarkPersistent();
        };
        s.CreateObject("Splash").AddComponent<Recorder>(j, "splash");
        GameObject& holder = s.CreateObject("Holder");
        // The same trap one level down: Sound leaves its parent's child list during waking, and
        // Music behind it must still be reached.
        holder.CreateChild("Sound").AddComponent<Recorder>(j, "sound").onCreate = [](Recorder& r) {
            r.GetGameObject().MarkPersistent();
        };
        holder.CreateChild("Music").AddComponent<Recorder>(j, "music");
    });
    for (const char* label : {"manager", "splash", "sound", "music"})
        EXPECT_TRUE(j.Has(std::string(label) + ".enable")) << label;
    // Manager and Sound. The latter was a child and has become a root of the persistent scene.
    EXPECT_EQ(harness.GetEngine().PersistentScene().Roots().size(), 2u);
}

TEST_F(EngineTest, MarkingAChildPersistentMovesItToTheRoot) {
    GameObject& parent = harness.CreateObject("Parent");
    parent.GetTransform().SetPosition({5, 0, 0});
    GameObject& child = parent.CreateChild("Child");
    child.GetTransform().SetLocalPosition({1, 0, 0});
    child.MarkPersistent();
    EXPECT_EQ(child.Parent(), nullptr);
    EXPECT_TRUE(parent.Children().empty());
    // The world position survives the move: 5 from the former parent plus the local 1 gives 6.
    EXPECT_NEAR(child.GetTransform().Position().x, 6, 1e-5f);
    // Shows that the link is really cut, since destroying a parent takes its children with it.
    engine::Destroy(parent);
    harness.Frames(1);
    EXPECT_EQ(harness.GetEngine().PersistentScene().Find("Child"), &child);
}

TEST_F(EngineTest, InstanceIdsAreUniqueAndTagsAndLayersAreKept) {
    std::set<int> ids;
    for (int i = 0; i < 50; ++i) {
        GameObject& go = harness.CreateObject("Go");
        go.Tag = i % 2 ? "Selectable" : "Draggable";
        go.Layer = i % 8;
        ids.insert(go.InstanceId());
        ids.insert(go.CreateChild("Child").InstanceId());
        EXPECT_TRUE(go.CompareTag(i % 2 ? "Selectable" : "Draggable"));
        EXPECT_EQ(go.Layer, i % 8);
    }
    // Fifty rounds with one parent and one child each; a set drops duplicates, so any repeated id
    // would lower the count.
    EXPECT_EQ(ids.size(), 100u);
    EXPECT_EQ(harness.CreateObject("Plain").Tag, "Untagged");
}

// --- Lookups ------------------------------------------------------------------------------------

struct Marker : engine::Component {
    explicit Marker(int v = 0) : value(v) {}
    int value;
};
// Derives from Marker so that the lookups can show that asking for a base type also finds derived
// components.
struct OtherMarker : Marker {
    using Marker::Marker;
};
// Is not added to any object, which makes it the case for a lookup that finds nothing.
struct Unused : engine::Component {};

TEST_F(EngineTest, LookupsOnTheObjectParentsAndChildren) {
    GameObject& top = harness.CreateObject("Top");
    top.AddComponent<Marker>(1);
    GameObject& mid = top.CreateChild("Mid");
    mid.AddComponent<OtherMarker>(2);
    GameObject& leaf = mid.CreateChild("Leaf");
    GameObject& hidden = top.CreateChild("Hidden");
    hidden.AddComponent<Marker>(3);
    hidden.SetActive(false);

    EXPECT_EQ(top.GetComponent<Marker>()->value, 1);
    EXPECT_EQ(leaf.GetComponent<Marker>(), nullptr);
    // The leaf has no marker, so the search climbs to Mid and matches its derived component before
    // it reaches the 1 on Top.
    EXPECT_EQ(leaf.GetComponentInParent<Marker>()->value, 2) << "nearest first";
    EXPECT_EQ(leaf.GetComponentInParent<OtherMarker>()->value, 2);
    EXPECT_EQ(mid.GetComponentInParent<Marker>()->value, 2) << "the object itself first";
    EXPECT_EQ(top.GetComponentInChildren<OtherMarker>()->value, 2);

    // By default the search includes the object itself but leaves out inactive ones, so the 3 on
    // Hidden is missing. Passing true brings it in.
    auto active = top.GetComponentsInChildren<Marker>();
    ASSERT_EQ(active.size(), 2u);
    EXPECT_EQ(active[0]->value, 1);
    EXPECT_EQ(active[1]->value, 2);
    EXPECT_EQ(top.GetComponentsInChildren<Marker>(true).size(), 3u);
    // The inactive rule also applies to the object the search starts from, so its own component is
    // skipped here.
    EXPECT_EQ(hidden.GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(hidden.GetComponentInChildren<Marker>(true)->value, 3);
    EXPECT_EQ(harness.ActiveScene().Find("Leaf"), &leaf);
}

TEST_F(EngineTest, FindFirstActiveSkipsDisabledAndInactiveComponents) {
    GameObject& a = harness.CreateObject("A");
    Marker& off = a.AddComponent<Marker>(1);
    off.SetEnabled(false);
    GameObject& b = harness.CreateObject("B");
    b.AddComponent<Marker>(2);
    b.SetActive(false);
    GameObject& c = harness.CreateObject("C");
    c.AddComponent<OtherMarker>(3);
    GameObject& keeper = harness.CreateObject("Keeper");
    // Marked before it receives a component, so the marker added later is woken in the persistent
    // scene and must still be found.
    keeper.MarkPersistent();

    ASSERT_NE(engine::FindFirstActive<Marker>(), nullptr);
    // The first marker is disabled and the second is on an inactive object, which leaves the
    // derived one with value 3.
    EXPECT_EQ(engine::FindFirstActive<Marker>()->value, 3);
    EXPECT_EQ(engine::FindAllActive<Marker>().size(), 1u);
    keeper.AddComponent<Marker>(4);
    EXPECT_EQ(engine::FindAllActive<Marker>().size(), 2u) << "persistent objects count as loaded";
    // Joins at the end of the order although it was created first. With the next activation the
    // live values run 3, 4, 1, 2.
    off.SetEnabled(true);
    EXPECT_EQ(engine::FindAllActive<Marker>().size(), 3u);
    b.SetActive(true);
    EXPECT_EQ(engine::FindAllActive<Marker>().size(), 4u);
    EXPECT_EQ(engine::FindFirstActive<Unused>(), nullptr);
    // Lists asked for again after components go away hold only the live ones.
    engine::Destroy(c);
    // Destruction is deferred, so a frame has to pass before the list shrinks to 4, 1, 2.
    harness.Frames(1);
    EXPECT_EQ(engine::FindAllActive<Marker>().size(), 3u);
    EXPECT_EQ(engine::FindFirstActive<Marker>()->value, 4);  // in the order they were enabled
    engine::Destroy(keeper);
    harness.Frames(1);
    // With the persistent object gone too, the order is 1, 2, so the marker that was enabled again
    // has moved to the front.
    EXPECT_EQ(engine::FindFirstActive<Marker>()->value, 1);
    EXPECT_EQ(engine::FindAllActive<Marker>().size(), 2u);
}

}  // namespace
