#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/game/game_content.h"
#include "content/level_table.h"
#include "content/splash_scene.h"
#include "flow/event_log.h"
#include "flow/game_manager.h"
#include "flow/level_manager.h"
#include "flow/loading.h"
#include "flow/sound_manager.h"
#include "flow/ui_tap.h"
#include "platform/core/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/sprites.h"
#include "support/engine_fixture.h"
#include "support/returning_player.h"
#include "ui/fade_panel.h"
#include "ui/merger_loading.h"
#include "ui/splash.h"

namespace {

class SplashTest : public mztest::EngineTest {
  protected:
    void SetUp() override {
        MzLevelManager::ResetHomeScreenShown();
        harness.GetEngine().onSceneSwitched = [this](const std::string& name) {
            switches.push_back({name, harness.GetEngine().TimeData().time});
        };
    }
    struct Switch {
        std::string scene;
        double at;
    };
    std::vector<Switch> switches;
};

TEST_F(SplashTest, WithoutAFadePanelTheLevelLoadStartsAfterBothDelays) {
    harness.GetEngine().RegisterScene("Level 1", [](engine::Scene&) {});
    harness.LoadScene("Splash", [](engine::Scene& s) {
        s.CreateObject("GameManager").AddComponent<MzGameManager>();
        s.CreateObject("Splash").AddComponent<MzSplash>();
    });
    switches.clear();
    harness.Seconds(4.15);
    EXPECT_TRUE(switches.empty());
    harness.Seconds(0.1);
    ASSERT_EQ(switches.size(), 1u);
    EXPECT_EQ(switches[0].scene, "Level 1");
    // The waits start with the first frame.
    EXPECT_NEAR(switches[0].at, 4.2 + 1.0 / 60, 1.0 / 60 + 1e-6);
    EXPECT_TRUE(harness.Errors().empty());
}

TEST_F(SplashTest, GameSplashCoversItselfThenBootsIntoTheStoredLevel) {
    content::RegisterGameScenes(harness.GetEngine());
    harness.GetEngine().LoadSceneNow(content::kFirstScene);
    auto* fade = harness.ActiveScene().Find("FadePanel")->GetComponent<MzFadePanel>();
    ASSERT_NE(fade, nullptr);
    EXPECT_NE(MzSoundManager::Instance()->bgMusic.Get(), nullptr);

    harness.Seconds(3.95);
    EXPECT_FALSE(fade->GetGameObject().ActiveSelf()) << "the splash is on view";
    harness.Seconds(0.1);
    EXPECT_TRUE(fade->GetGameObject().ActiveSelf()) << "covering starts after 4 s";
    harness.Seconds(0.05);
    EXPECT_GT(fade->image->color.a, 0.0f);
    EXPECT_LT(fade->image->color.a, 1.0f);
    ASSERT_TRUE(harness.FramesUntil(
        [&] { return !switches.empty() && switches.back().scene == "Level 1"; }, 30));
    EXPECT_NEAR(switches.back().at, 4.2 + 1.0 / 60, 1.0 / 60 + 1e-6);
    EXPECT_TRUE(MzSoundManager::Instance()->bgMusic->IsPlaying())
        << "the music goes on across the switch";
    EXPECT_NE(MzGameManager::Instance(), nullptr);
    // The boot scene's manager knows the whole level table and where replays start.
    EXPECT_EQ(MzGameManager::Instance()->MaxLevels(), content::LastLevel());
    EXPECT_EQ(MzGameManager::Instance()->minLevelAfterMaxLevels, content::ReplayFromLevel());
}

TEST_F(SplashTest, TheGameBootsIntoLevelOneWhosePlayButtonStartsIt) {
    mztest::EventLog<MzLevelStateEvent> states;
    mztest::StoreProfile();
    content::RegisterGameScenes(harness.GetEngine());
    harness.GetEngine().LoadSceneNow(content::kFirstScene);
    ASSERT_TRUE(harness.FramesUntil([&] { return states.Count() == 2; }, 60 * 7));
    EXPECT_EQ(harness.ActiveScene().Name(), "Level 1");
    EXPECT_EQ(states.events[0].State, MzLevelState::Start);
    EXPECT_EQ(states.events[1].State, MzLevelState::Load);
    EXPECT_NEAR(states.times[0], 4.2 + 2.0 / 60, 1.0 / 60 + 1e-6);
    EXPECT_NEAR(states.times[1] - states.times[0], 0.25, 1.0 / 60 + 1e-6)
        << "covered only a moment";

    harness.Seconds(0.6);
    mztest::TapObject(harness, *harness.ActiveScene().Find("PlayButton"));
    ASSERT_EQ(states.Count(), 3u);
    EXPECT_EQ(states.Last().State, MzLevelState::Progress);
    EXPECT_TRUE(harness.Errors().empty());
}

class LoadingBarTest : public mztest::EngineTest {
  protected:
    void SetUp() override {
        harness.LoadScene("Loading", [this](engine::Scene& s) {
            auto& canvas = s.CreateObject("Canvas");
            canvas.AddComponent<engine::Canvas>();
            auto& bar = canvas.CreateChild("Bar");
            slider = &bar.AddComponent<engine::Slider>();
            loading = &bar.AddComponent<MzLoading>();
            loading->slider = slider;
            loading->onProgressComplete.Add(this, "count", [this] { ++completions; });
        });
    }
    engine::Slider* slider = nullptr;
    MzLoading* loading = nullptr;
    int completions = 0;
};

TEST_F(LoadingBarTest, EnabledBarShowsZeroAndIsInProgress) {
    EXPECT_EQ(slider->Value(), 0.0f);
    EXPECT_EQ(loading->State, MzLoading::LoadingState::Progress);
}

TEST_F(LoadingBarTest, BarFollowsProgressCompletesOnceAndIgnoresTheRest) {
    const float steps[] = {0.5f, 0.98f, 0.995f, 0.3f};
    const float shown[] = {0.5f, 0.98f, 1.0f, 1.0f};
    for (int i = 0; i < 4; ++i) {
        MzLoadingEvent::UpdateProgress(steps[i]);
        EXPECT_FLOAT_EQ(slider->Value(), shown[i]) << i;
    }
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(loading->State, MzLoading::LoadingState::Complete);
}

TEST_F(LoadingBarTest, ExactlyNinetyNinePercentCompletesAndReenablingStartsOver) {
    MzLoadingEvent::UpdateProgress(0.99f);
    EXPECT_EQ(completions, 1);
    EXPECT_FLOAT_EQ(slider->Value(), 1.0f);
    loading->SetEnabled(false);
    MzLoadingEvent::UpdateProgress(0.4f);
    EXPECT_FLOAT_EQ(slider->Value(), 1.0f) << "not listening while disabled";
    loading->SetEnabled(true);
    EXPECT_EQ(loading->State, MzLoading::LoadingState::Progress);
    EXPECT_FLOAT_EQ(slider->Value(), 0.0f);
    MzLoadingEvent::UpdateProgress(1.0f);
    EXPECT_EQ(completions, 2);
}

TEST_F(LoadingBarTest, LoadThroughTheGameLoadingSceneFillsItsBar) {
    content::RegisterGameScenes(harness.GetEngine());
    harness.GetEngine().RegisterScene("Level 9", [](engine::Scene&) {});
    auto& gm = *MzGameManager::Instance();
    gm.LoadScene("Level 9", true, true, true);
    ASSERT_TRUE(harness.FramesUntil([&] { return harness.ActiveScene().Name() == "Loading"; }, 10));
    auto* bar = harness.ActiveScene().Find("ProgressBar");
    ASSERT_NE(bar, nullptr);
    auto* gameLoading = bar->GetComponent<MzLoading>();
    auto* gameSlider = bar->GetComponent<engine::Slider>();
    int completions = 0;
    gameLoading->onProgressComplete.Add(this, "count", [&] { ++completions; });
    harness.Seconds(0.75);
    EXPECT_GT(gameSlider->Value(), 0.5f);
    EXPECT_LT(gameSlider->Value(), 0.99f);
    EXPECT_EQ(gameLoading->State, MzLoading::LoadingState::Progress);
    // The bar completes in the frame whose end switches to the level.
    ASSERT_TRUE(
        harness.FramesUntil([&] { return harness.ActiveScene().Name() == "Level 9"; }, 120));
    EXPECT_EQ(completions, 1);
}

TEST(MergerLoading, UncoversOnEnableShowsTheBuildingAndCoversHalfASecondAfterCompletion) {
    mztest::EngineHarness harness;
    MzMergerLoading* loading = nullptr;
    MzFadePanel* fade = nullptr;
    engine::Image* building = nullptr;
    engine::Image* handle = nullptr;
    auto big = engine::Sprites::Coin();
    harness.LoadScene("Loading", [&](engine::Scene& s) {
        auto& canvas = s.CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        auto& fadeObject = canvas.CreateChild("Fade");
        auto& image = fadeObject.AddComponent<engine::Image>();
        fade = &fadeObject.AddComponent<MzFadePanel>();
        fade->image = &image;
        building = &canvas.CreateChild("Building").AddComponent<engine::Image>();
        auto& bar = canvas.CreateChild("Bar");
        auto& slider = bar.AddComponent<engine::Slider>();
        handle = &bar.CreateChild("Handle").AddComponent<engine::Image>();
        loading = &bar.AddComponent<MzMergerLoading>();
        loading->slider = &slider;
        loading->fadePanel = fade;
        loading->buildingImage = building;
        loading->sliderHandle = handle;
        loading->bigBuilding = big;
    });
    EXPECT_FLOAT_EQ(fade->image->color.a, 1.0f);
    harness.Seconds(0.6);
    EXPECT_FALSE(fade->GetGameObject().ActiveSelf()) << "uncovered and hidden";

    MzLoadingEvent::UpdateProgress(1.0f);
    EXPECT_FALSE(handle->Enabled());
    EXPECT_EQ(building->sprite, big);
    harness.Seconds(0.45);
    EXPECT_FALSE(fade->GetGameObject().ActiveSelf());
    harness.Seconds(0.1);
    EXPECT_TRUE(fade->GetGameObject().ActiveSelf()) << "covering again";

    loading->SetEnabled(false);
    EXPECT_EQ(loading->onProgressComplete.Count(), 0u) << "its handler leaves with it";
}

}  // namespace
