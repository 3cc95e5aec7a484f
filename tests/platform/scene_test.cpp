// Scenes: the registry, synchronous loads at the end of the frame, asynchronous loads with
// activation held back, and failures while building.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "support/engine_fixture.h"

namespace {

using engine::AsyncLoad;
using engine::GameObject;
using engine::Ref;
using engine::Scene;
using engine::SceneManager;
using mztest::EngineTest;
using mztest::Recorder;
using Lines = std::vector<std::string>;

// Drives scene changes through builder callbacks that log when they run and give each scene one
// recorder, so the journal shows building, teardown and activation in order. A requested load is
// carried out at the end of a stepped frame: the new scene is built first, then the old one is
// torn down and the new one woken. LoadSceneNow switches at once and sets up the starting scene.
// Tests that hold an asynchronous load check that the built scene stays asleep until it is
// released.
class SceneTest : public EngineTest {
  protected:
    void SetUp() override {
        // The names are string literals, so the pointers captured by the builders stay valid for
        // as long as the registry keeps them.
        for (const char* name : {"Loading", "Level 1", "Level 2"})
            SceneManager::Register(name, [this, name](Scene& s) {
                harness.journal.Add(std::string("build ") + name);
                s.CreateObject(std::string(name) + " root")
                    .AddComponent<Recorder>(harness.journal, name);
            });
    }
    std::vector<std::string> Builds() const { return harness.journal.Matching("build"); }
};

TEST_F(SceneTest, RegistryKnowsItsScenesByName) {
    EXPECT_TRUE(SceneManager::Exists("Level 1"));
    EXPECT_FALSE(SceneManager::Exists("Level 3"));
    // The names come back sorted, not in the order of registration, which began with "Loading".
    EXPECT_EQ(SceneManager::Names(), (Lines{"Level 1", "Level 2", "Loading"}));
}

TEST_F(SceneTest, LoadSwitchesAtTheEndOfTheFrame) {
    harness.GetEngine().LoadSceneNow("Loading");
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Loading");
    // This pointer belongs to the old scene and must not be used after the frame in which the
    // switch destroys it.
    Recorder* loading = harness.ActiveScene().Find("Loading root")->GetComponent<Recorder>();
    loading->recordUpdates = true;
    harness.Frames(1);
    harness.journal.Clear();

    bool asked = false;
    loading->onUpdate = [&](Recorder&) {
        // The callback runs on each update, so the flag limits it to a single request.
        if (asked) return;
        asked = true;
        SceneManager::LoadScene("Level 1");
        EXPECT_EQ(SceneManager::ActiveSceneName(), "Loading") << "not before the end of the frame";
    };
    harness.Frames(1);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Level 1");
    // Building comes before the old scene's disable and destroy. That order is what lets a failed
    // build leave the old scene in place.
    EXPECT_EQ(harness.journal.Take(),
              (Lines{"Loading.update", "build Level 1", "Loading.disable", "Loading.destroy",
                     "Level 1.create", "Level 1.enable"}));
    // The start step comes in the first frame after the switch, not together with create and
    // enable.
    harness.Frames(1);
    EXPECT_EQ(harness.journal.Take(), (Lines{"Level 1.start"}));
    EXPECT_EQ(harness.ActiveScene().Roots().size(), 1u);
}

TEST_F(SceneTest, SwitchCallbackGetsTheNewName) {
    std::vector<std::string> switched;
    harness.GetEngine().onSceneSwitched = [&](const std::string& n) { switched.push_back(n); };
    SceneManager::LoadScene("Level 2");
    harness.Frames(1);
    EXPECT_EQ(switched, (Lines{"Level 2"}));
}

TEST_F(SceneTest, UnknownSceneIsAnErrorAndNothingChanges) {
    harness.GetEngine().LoadSceneNow("Level 1");
    SceneManager::LoadScene("Level 99");
    // An unknown name still yields a load object, already finished after the frames below, so
    // callers can poll it without a null check.
    auto load = SceneManager::LoadSceneAsync("Level 98");
    harness.Frames(2);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Level 1");
    EXPECT_TRUE(load->IsDone());
    ASSERT_EQ(harness.Errors().size(), 2u);
    EXPECT_NE(harness.Errors()[0].find("\"Level 99\""), std::string::npos);
}

TEST_F(SceneTest, BuilderThatThrowsIsLoggedAndTheOldSceneStays) {
    SceneManager::Register("Broken", [](Scene& s) {
        // Creates an object before throwing, so the failure hits a partly built scene and not an
        // empty one.
        s.CreateObject("Half");
        throw std::runtime_error("missing content");
    });
    harness.GetEngine().LoadSceneNow("Level 1");
    SceneManager::LoadScene("Broken");
    harness.Frames(2);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Level 1");
    ASSERT_EQ(harness.Errors().size(), 1u);
    EXPECT_NE(harness.Errors()[0].find("missing content"), std::string::npos);

    auto load = SceneManager::LoadSceneAsync("Broken");
    harness.Frames(2);
    // Done means that the load has ended, not that it succeeded. Code that needs the scene must
    // also check which one is active.
    EXPECT_TRUE(load->IsDone());
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Level 1");
    EXPECT_EQ(harness.Errors().size(), 2u);
}

TEST_F(SceneTest, AsyncLoadWithHeldActivationWaitsAtNinetyPercentUntilReleased) {
    harness.GetEngine().LoadSceneNow("Loading");
    harness.Frames(1);
    harness.journal.Clear();

    std::shared_ptr<AsyncLoad> load = SceneManager::LoadSceneAsync("Level 2");
    // Has to be set before the next frame ends, as a load that may activate is built and switched
    // in that one step.
    load->SetAllowSceneActivation(false);
    EXPECT_EQ(load->SceneName(), "Level 2");
    EXPECT_LT(load->Progress(), 0.9f);
    EXPECT_FALSE(load->IsDone());

    harness.Frames(1);
    EXPECT_EQ(Builds(), (Lines{"build Level 2"}));
    // Progress stays below 0.9 until the build has run, rests at 0.9 while activation is held, and
    // reaches 1 only with the switch.
    EXPECT_FLOAT_EQ(load->Progress(), 0.9f);
    harness.Frames(10);
    EXPECT_FLOAT_EQ(load->Progress(), 0.9f);
    EXPECT_FALSE(load->IsDone());
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Loading");
    EXPECT_FALSE(harness.journal.Has("Level 2.create")) << "the staged scene sleeps";
    EXPECT_EQ(Builds().size(), 1u) << "built once";

    // Releasing the load does not switch by itself; the end of the next frame does, and start
    // follows one frame later.
    load->SetAllowSceneActivation(true);
    harness.Frames(1);
    EXPECT_TRUE(load->IsDone());
    EXPECT_FLOAT_EQ(load->Progress(), 1.0f);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Level 2");
    EXPECT_TRUE(harness.journal.Has("Loading.destroy"));
    EXPECT_TRUE(harness.journal.Has("Level 2.enable"));
    harness.Frames(1);
    EXPECT_TRUE(harness.journal.Has("Level 2.start"));
}

TEST_F(SceneTest, AsyncLoadWithActivationAllowedSwitchesAtTheEndOfTheRequestFrame) {
    harness.GetEngine().LoadSceneNow("Loading");
    Recorder* r = harness.ActiveScene().Find("Loading root")->GetComponent<Recorder>();
    std::shared_ptr<AsyncLoad> load;
    r->onUpdate = [&](Recorder&) {
        // The empty pointer doubles as the "not asked yet" flag, so later updates cannot request
        // the scene again.
        if (!load) load = SceneManager::LoadSceneAsync("Level 1");
    };
    harness.Frames(1);
    ASSERT_TRUE(load);
    EXPECT_TRUE(load->IsDone());
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Level 1");
}

// Notes which engine was current when it was destroyed.
struct DestructorProbe : engine::Component {
    explicit DestructorProbe(engine::Engine** seen) : _seen(seen) {}
    // Stores null when no engine is current, so the test can tell a teardown inside the owning
    // engine from one that comes after it.
    ~DestructorProbe() override {
        *_seen = engine::Engine::HasCurrent() ? &engine::Engine::Current() : nullptr;
    }
    // Points at a variable of the test, which must outlive the engine because the destructor
    // writes through it.
    engine::Engine** _seen;
};

TEST_F(SceneTest, StagedSceneIsDiscardedWithItsEngineEvenWhenTheLoadIsStillHeld) {
    // Declared outside the block so that this reference to the load outlives the inner engine. If
    // the load owned the staged objects, the probe would not yet have run at the check below.
    std::shared_ptr<AsyncLoad> load;
    engine::Engine* seen = nullptr;
    engine::Engine* inner = nullptr;
    {
        mztest::EngineHarness other;
        inner = &other.GetEngine();
        other.GetEngine().RegisterScene(
            "S", [&](Scene& s) { s.CreateObject("X").AddComponent<DestructorProbe>(&seen); });
        load = other.GetEngine().RequestSceneLoadAsync("S");
        load->SetAllowSceneActivation(false);
        other.Frames(1);
        EXPECT_FLOAT_EQ(load->Progress(), 0.9f);
    }
    // The inner engine no longer exists here, so its address is only compared and never followed.
    EXPECT_EQ(seen, inner)
        << "the staged objects go with their engine, not with the last holder of the load";
    load.reset();
}

TEST_F(SceneTest, PersistentObjectLooksUpComponentsAcrossScenes) {
    harness.GetEngine().LoadSceneNow("Level 1");
    GameObject& keeper = harness.CreateObject("Keeper");
    // Moves the object out of the active scene into the persistent one, so the switch to "Level 2"
    // leaves it alive at the same address.
    keeper.MarkPersistent();
    EXPECT_NE(engine::FindFirstActive<Recorder>(), nullptr);
    harness.GetEngine().LoadSceneNow("Level 2");
    ASSERT_NE(engine::FindFirstActive<Recorder>(), nullptr);
    // The recorder of "Level 1" went with its scene, so the lookup must find the new one and not a
    // stale entry.
    EXPECT_EQ(engine::FindFirstActive<Recorder>()->Label(), "Level 2");
    EXPECT_EQ(harness.GetEngine().PersistentScene().Find("Keeper"), &keeper);
}

}  // namespace
