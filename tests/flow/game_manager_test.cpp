#include "flow/game_manager.h"

#include <gtest/gtest.h>

#include <string>

#include "flow/event_log.h"
#include "flow/play_button.h"
#include "flow/privacy_policy_button.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/device/haptics.h"
#include "platform/random/random.h"
#include "platform/store/persistent_store.h"
#include "support/engine_fixture.h"

namespace {

class GameManagerTest : public mztest::EngineTest {
  protected:
    void SetUp() override {
        // Exactly "Level 1" to "Level 12" exist. The repair test sets maxLevels to 14 and relies
        // on levels 13 and 14 being within that limit but having no scene.
        for (int i = 1; i <= 12; ++i) RegisterEmpty("Level " + std::to_string(i));
        RegisterEmpty("Loading");
        harness.LoadScene("Boot", [](engine::Scene& s) {
            s.CreateObject("GameManager").AddComponent<MzGameManager>();
        });
        // Read straight after the load, so the manager must have published itself as the instance
        // by the time LoadScene returns.
        manager = MzGameManager::Instance();
    }
    void RegisterEmpty(const std::string& name) {
        harness.GetEngine().RegisterScene(name, [](engine::Scene&) {});
    }
    engine::Store& Store() { return engine::PersistentStore::Get(); }
    std::string Active() { return harness.GetEngine().ActiveScene().Name(); }

    // Not owned: the engine's scene objects hold the component, and this pointer stays valid
    // because the manager outlives scene switches.
    MzGameManager* manager = nullptr;
};

TEST_F(GameManagerTest, FreshInstallReadsTheDefaultsAndNamesLevelOne) {
    EXPECT_EQ(MzGameManager::CurrentLevel(), 1);
    EXPECT_EQ(MzGameManager::LevelNumber(), 1);
    EXPECT_EQ(MzGameManager::Points(), 0);
    EXPECT_EQ(MzGameManager::WinCount(), 0);
    EXPECT_EQ(MzGameManager::GetCurrentLevel(), "Level 1");
    EXPECT_TRUE(Store().Keys().empty()) << "reading progress writes nothing";
}

TEST_F(GameManagerTest, ProgressGoesStraightToTheStoreUnderItsKeys) {
    MzGameManager::SetCurrentLevel(3);
    MzGameManager::SetLevelNumber(7);
    MzGameManager::SetWinCount(5);
    EXPECT_EQ(Store().GetInt("MzLevel"), 3);
    EXPECT_EQ(Store().GetInt("MzLevelNumber"), 7);
    EXPECT_EQ(Store().GetInt("MzPlayerWinCount"), 5);
    // Written past the manager on purpose, so the next read can return 40 only if it goes to the
    // store.
    Store().SetInt("MzPoints", 40);
    EXPECT_EQ(MzGameManager::Points(), 40) << "nothing is cached";
    EXPECT_EQ(MzGameManager::GetCurrentLevel(), "Level 3");
}

TEST_F(GameManagerTest, SettingPointsPublishesTheStoredValue) {
    mztest::EventLog<MzPointsEvent> points;
    MzGameManager::SetPoints(25);
    ASSERT_EQ(points.Count(), 1u);
    EXPECT_EQ(points.Last().Points, 25);
    EXPECT_EQ(Store().GetInt("MzPoints"), 25);
}

TEST_F(GameManagerTest, StartSetsTheFrameRate) {
    harness.Frames(1);
    EXPECT_EQ(engine::Time::TargetFrameRate(), 300);
}

TEST_F(GameManagerTest, LoadLevelPlaysTheLastLevelOnceThenReplaysEarlierOnes) {
    manager->maxLevels = 10;
    manager->minLevelAfterMaxLevels = 4;
    // A stored level equal to maxLevels is still played as itself: 10 of 10 loads "Level 10". Only
    // from 11 on is an earlier level drawn.
    MzGameManager::SetCurrentLevel(10);
    manager->LoadLevel();
    // LoadLevel only requests the scene; the frames let the switch happen before the active scene
    // is read.
    harness.Frames(2);
    EXPECT_EQ(Active(), "Level 10");
    EXPECT_EQ(MzGameManager::CurrentLevel(), 10);

    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        engine::Random::Seed(seed);
        // LoadLevel writes the drawn level back to the store, so the value must return to 11 on
        // each pass. Otherwise the second seed would start from a level between 4 and 9 and
        // nothing would be drawn.
        MzGameManager::SetCurrentLevel(11);
        manager->LoadLevel();
        harness.Frames(2);
        const int drawn = MzGameManager::CurrentLevel();
        EXPECT_GE(drawn, 4);
        // The upper bound is 9, not 10: the draw leaves out the last level, which has just been
        // played.
        EXPECT_LE(drawn, 9);
        EXPECT_EQ(Active(), "Level " + std::to_string(drawn));
    }
}

// A stored level that names no level scene is repaired from the level number, with an error line.
TEST_F(GameManagerTest, LoadLevelRepairsAStoredLevelWithoutAScene) {
    struct Case {
        int level, number, low, high;  // repaired level in [low, high]
    };
    const Case cases[] = {
        {0, 1, 1, 1},  {-3, 5, 5, 5}, {INT32_MIN, 40, 4, 9},
        {13, 0, 1, 1}, {14, 7, 7, 7}, {0, 13, 1, 1},  // 13 and 14: past the registered scenes
    };
    manager->maxLevels = 14;  // two more than there are scenes
    manager->minLevelAfterMaxLevels = 4;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " / " + std::to_string(c.number));
        MzGameManager::SetCurrentLevel(c.level);
        MzGameManager::SetLevelNumber(c.number);
        if (c.number == 40) manager->maxLevels = 10;
        harness.ClearLog();
        manager->LoadLevel();
        harness.Frames(2);
        manager->maxLevels = 14;
        const int repaired = MzGameManager::CurrentLevel();
        EXPECT_GE(repaired, c.low);
        EXPECT_LE(repaired, c.high);
        EXPECT_EQ(Active(), "Level " + std::to_string(repaired));
        ASSERT_EQ(harness.Errors().size(), 1u);
        EXPECT_NE(harness.Errors()[0].find(std::to_string(c.level)), std::string::npos)
            << harness.Errors()[0];
    }
}

TEST_F(GameManagerTest, ReplayRangeIsClampedAndAnEmptyOneReplaysTheLastLevel) {
    struct Case {
        int maxLevels, minAfter, low, high;  // drawn value in [low, high]
    };
    // The range runs from minAfter, raised to at least 1, up to maxLevels - 1. So {10, -5} draws
    // from 1 to 9, and {2, 1} can only give 1. When the start lies above the end, the result is
    // maxLevels itself, again raised to at least 1: {10, 12} gives 10 and {0, 4} gives 1.
    const Case cases[] = {
        {1, 4, 1, 1},                    // the defaults: empty range
        {10, 4, 4, 9},                   // the normal range
        {10, 10, 10, 10},                // empty: min equals max
        {10, 12, 10, 10},                // inverted
        {10, 0, 1, 9},                   // below the first level
        {10, -5, 1, 9},   {0, 4, 1, 1},  // no levels configured at all: still a real level
        {2, 1, 1, 1},
    };
    for (const Case& c : cases) {
        manager->maxLevels = c.maxLevels;
        manager->minLevelAfterMaxLevels = c.minAfter;
        for (std::uint32_t seed = 1; seed <= 30; ++seed) {
            // A fixed seed makes a failing draw repeatable, and thirty seeds per row sample the
            // range more than once.
            engine::Random::Seed(seed);
            const int drawn = manager->ReplayLevel();
            EXPECT_GE(drawn, c.low) << c.maxLevels << "/" << c.minAfter;
            EXPECT_LE(drawn, c.high) << c.maxLevels << "/" << c.minAfter;
        }
    }
}

TEST_F(GameManagerTest, DefaultsPastTheOnlyLevelReloadLevelOne) {
    // With the default limit of 1, level 2 is already past the end and the replay range is empty,
    // so level 1 is chosen. The store is checked before any frame runs, which shows that the new
    // level is saved inside the call.
    MzGameManager::SetCurrentLevel(2);
    manager->LoadLevel();
    EXPECT_EQ(MzGameManager::CurrentLevel(), 1);
    harness.Frames(2);
    EXPECT_EQ(Active(), "Level 1");
}

TEST_F(GameManagerTest, TheGamesOwnLoadsEndInsideTheCallSoTwoInARowBothStart) {
    // With the last argument true and no loading screen, the routine finishes before LoadScene
    // returns. The second request is therefore accepted rather than dropped, and being the later
    // one it decides the active scene.
    manager->LoadScene("Level 2", false, false, true);
    EXPECT_FALSE(manager->SceneRoutineRunning());
    manager->LoadScene("Level 3", false, false, true);
    EXPECT_FALSE(manager->SceneRoutineRunning());
    harness.Frames(2);
    EXPECT_EQ(Active(), "Level 3");
}

TEST_F(GameManagerTest, ALoadIsDroppedWhileAWaitingRoutineRuns) {
    manager->LoadScene("Level 2", false, false, false);  // synchronous: waits 0.5 s afterwards
    EXPECT_TRUE(manager->SceneRoutineRunning());
    manager->LoadScene("Level 3", false, false, true);
    // 0.2 s falls inside the 0.5 s wait and the further 0.4 s brings the total to 0.6 s, past its
    // end. The request made during the wait is not queued, so "Level 3" has to be asked for again.
    harness.Seconds(0.2);
    EXPECT_EQ(Active(), "Level 2");
    harness.Seconds(0.4);
    EXPECT_FALSE(manager->SceneRoutineRunning());
    EXPECT_EQ(Active(), "Level 2") << "the dropped request never loads";
    manager->LoadScene("Level 3", false, false, true);
    harness.Frames(2);
    EXPECT_EQ(Active(), "Level 3");
}

TEST_F(GameManagerTest, RestartReloadsTheActiveScene) {
    manager->LoadScene("Level 5", false, false, true);
    harness.Frames(2);
    std::vector<std::string> switches;
    // Installed only after "Level 5" is active, so the list holds nothing but the switch caused by
    // Restart.
    harness.GetEngine().onSceneSwitched = [&](const std::string& name) {
        switches.push_back(name);
    };
    MzGameManager::Restart();
    harness.Frames(2);
    EXPECT_EQ(switches, std::vector<std::string>{"Level 5"});
    EXPECT_EQ(MzGameManager::Instance(), manager) << "the manager travels with the game";
}

TEST_F(GameManagerTest, LoadingScreenBarIsSmoothedAndReleasesTheSwitchAt99Percent) {
    mztest::EventLog<MzLoadingEvent> loading;
    std::vector<std::string> switches;
    harness.GetEngine().onSceneSwitched = [&](const std::string& name) {
        switches.push_back(name);
    };

    // These arguments take the route through the "Loading" scene with a smoothed bar. The routine
    // keeps running over many frames, unlike the direct loads above.
    manager->LoadScene("Level 2", true, true, true);
    EXPECT_TRUE(manager->SceneRoutineRunning());
    ASSERT_TRUE(harness.FramesUntil([&] { return Active() == "Level 2"; }, 400));
    ASSERT_EQ(switches.size(), 2u);
    EXPECT_EQ(switches[0], "Loading");

    // Besides proving that the bar moved in steps, this guards the index Count() - 2 used below.
    ASSERT_GT(loading.Count(), 10u);
    for (std::size_t i = 1; i < loading.Count(); ++i)
        EXPECT_GT(loading.events[i].Progress, loading.events[i - 1].Progress)
            << "the bar only moves forward";
    EXPECT_GE(loading.Last().Progress, 0.99f);
    EXPECT_LT(loading.events[loading.Count() - 2].Progress, 0.99f)
        << "the loop stops at the first full value";
    // A ready load closes 3 x frame time of the gap per frame: about 1.5 s to 0.99, however fast it
    // loaded.
    const double span = loading.times.back() - loading.times.front();
    // At 60 frames per second each frame leaves 0.95 of the gap. 0.95 to the power of 90 is about
    // 0.0099, so roughly 90 frames, or 1.5 s, bring the bar to 0.99.
    EXPECT_NEAR(span, 1.5, 0.1);
    EXPECT_FALSE(manager->SceneRoutineRunning());
}

TEST_F(GameManagerTest, SynchronousLoadingScreenPausesHalfASecond) {
    manager->LoadScene("Level 4", true, false, false);
    harness.Frames(1);
    EXPECT_EQ(Active(), "Loading");
    // 0.45 s is still inside the half-second pause; the next 0.1 s and one more frame carry the
    // load past it.
    harness.Seconds(0.45);
    EXPECT_EQ(Active(), "Loading");
    harness.Seconds(0.1);
    harness.Frames(1);
    EXPECT_EQ(Active(), "Level 4");
}

TEST_F(GameManagerTest, PrivacyButtonOpensThePageAndOtherButtonsDoNothingHere) {
    auto& privacy = harness.CreateObject("Privacy").AddComponent<MzPrivacyPolicyButton>();
    auto& play = harness.CreateObject("Play").AddComponent<MzPlayButton>();
    manager->privacyPolicyURL = "https://mazlo.games/privacy";
    harness.ClearLog();

    MzUIButtonEvent::Trigger(&play);
    // The type is spelled out because nullptr gives the template nothing to deduce from. A null
    // button must pass through the handler without effect.
    MzUIButtonEvent::Trigger<MzUIButton>(nullptr);
    EXPECT_FALSE(harness.Log().Contains("https://mazlo.games/privacy"));

    MzUIButtonEvent::Trigger(&privacy);
    EXPECT_TRUE(harness.Log().Contains("https://mazlo.games/privacy"))
        << "the headless opener names the page";
}

TEST_F(GameManagerTest, HapticsInitialiseAndPlayThePresetOnce) {
    MzGameManager::PlayHaptics(engine::HapticPreset::MediumImpact);
    MzGameManager::PlayHaptics(engine::HapticPreset::RigidImpact);
    const auto& plays = harness.GetEngine().GetSystem<engine::Haptics>().Plays();
    // Two calls leave exactly two plays in call order, so the initialisation adds no play of its
    // own.
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[0].preset, engine::HapticPreset::MediumImpact);
    EXPECT_EQ(plays[1].preset, engine::HapticPreset::RigidImpact);
}

// Uses its own harness instead of the fixture, whose boot scene would already have created the
// first manager.
TEST(GameManagerLeaderboard, ADuplicateCopiesItsKeyThenDestroysItself) {
    mztest::EngineHarness harness;
    // The key is static and outlives the engine, so it is cleared here and again at the end to
    // keep tests independent.
    MzGameManager::PublicLeaderboardKey.clear();
    harness.LoadScene("Splash", [](engine::Scene& s) {
        auto& gm = s.CreateObject("GameManager").AddComponent<MzGameManager>();
        gm.HasLeaderboard = true;
        gm.publicLeaderboardKey = "first-key";
    });
    harness.Frames(1);
    MzGameManager* first = MzGameManager::Instance();
    EXPECT_EQ(MzGameManager::PublicLeaderboardKey, "first-key");

    harness.LoadScene("Level 1", [](engine::Scene& s) {
        auto& gm = s.CreateObject("GameManager").AddComponent<MzGameManager>();
        gm.HasLeaderboard = true;
        gm.publicLeaderboardKey = "second-key";
    });
    // Checked before any frame runs: the duplicate copies its key while the scene loads, and the
    // frames that follow give its destruction time to finish.
    EXPECT_EQ(MzGameManager::PublicLeaderboardKey, "second-key");
    harness.Frames(2);
    EXPECT_EQ(MzGameManager::Instance(), first);
    EXPECT_EQ(harness.ActiveScene().Find("GameManager"), nullptr) << "the duplicate is gone";
    MzGameManager::PublicLeaderboardKey.clear();
}

}  // namespace
