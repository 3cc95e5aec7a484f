#include "flow/level_manager.h"

#include <gtest/gtest.h>

#include <limits>

#include <array>
#include <string>
#include <vector>

#include "content/level_shell.h"
#include "flow/event_log.h"
#include "flow/game_manager.h"
#include "flow/leaderboard_button.h"
#include "flow/play_button.h"
#include "flow/ui_tap.h"
#include "platform/core/scene.h"
#include "platform/store/persistent_store.h"
#include "platform/ui/image.h"
#include "support/engine_fixture.h"
#include "support/returning_player.h"
#include "ui/fade_panel.h"
#include "ui/gameplay_ui_manager.h"
#include "ui/level_complete_panel.h"
#include "ui/level_failed_panel.h"
#include "ui/main_menu.h"
#include "ui/ui_manager.h"

namespace {

using State = MzLevelState;

// Three level scenes built from the shell, and a boot scene holding the game manager.
class LevelFlowTest : public mztest::EngineTest {
  protected:
    void SetUp() override {
        MzLevelManager::ResetHomeScreenShown();
        mztest::StoreProfile();
        for (int i = 0; i < 3; ++i) {
            entries[i].scene = i + 1;
            harness.GetEngine().RegisterScene(
                "Level " + std::to_string(i + 1), [this, i](engine::Scene& s) {
                    shell = content::BuildLevelShell(s, entries[i], options);
                    if (configure) configure(shell);
                });
        }
        harness.LoadScene("Boot", [](engine::Scene& s) {
            s.CreateObject("GameManager").AddComponent<MzGameManager>().maxLevels = 3;
        });
        harness.Frames(1);
    }
    void TearDown() override {
        MzLevelManager::ResetHomeScreenShown();
        MzLevelManager::onLevelComplete.Clear();
        MzLevelManager::onLevelFailed.Clear();
        MzLevelManager::onLevelDraw.Clear();
    }

    void LoadLevel(int n) { harness.GetEngine().LoadSceneNow("Level " + std::to_string(n)); }
    MzLevelManager& Level() { return *shell.levelManager; }
    std::string Active() { return harness.GetEngine().ActiveScene().Name(); }
    engine::GameObject& Find(const char* name) { return *harness.ActiveScene().Find(name); }
    bool Shown(const MzUIPanel* panel) {
        return panel && panel->GetGameObject().ActiveInHierarchy();
    }
    // Waits for Load and for the fade to uncover the home screen.
    void ReachHomeScreen() { harness.Seconds(2.7); }
    void PressPlay() {
        ReachHomeScreen();
        mztest::TapObject(harness, Find("PlayButton"));
    }
    std::vector<State> States() const {
        std::vector<State> out;
        for (const auto& e : states.events) out.push_back(e.State);
        return out;
    }

    std::array<content::LevelEntry, 3> entries;
    content::LevelShellOptions options;
    std::function<void(content::LevelShell&)> configure;
    content::LevelShell shell;
    mztest::EventLog<MzLevelStateEvent> states;
};

TEST_F(LevelFlowTest, LevelStartsCoveredLoadsAQuarterSecondLaterAndPlayStartsIt) {
    LoadLevel(1);
    harness.Frames(1);
    EXPECT_EQ(States(), std::vector<State>{State::Start});
    EXPECT_TRUE(Shown(shell.fadePanel));
    EXPECT_FLOAT_EQ(shell.fadePanel->image->color.a, 1.0f) << "covered at once";
    // The game's levels stay covered only a moment (the level manager's own default is 2 s).
    EXPECT_FLOAT_EQ(Level().levelLoadDelay, 0.25f);

    harness.Seconds(0.2);
    EXPECT_EQ(States().size(), 1u);
    harness.Seconds(0.1);
    ASSERT_EQ(States(), (std::vector<State>{State::Start, State::Load}));
    EXPECT_NEAR(states.times[1] - states.times[0], 0.25, 1.0 / 60 + 1e-6);
    EXPECT_EQ(Level().LevelState, State::Load);

    harness.Seconds(0.6);
    EXPECT_FALSE(Shown(shell.fadePanel)) << "the scene has faded in and the overlay hidden itself";
    EXPECT_TRUE(Shown(shell.mainMenu));
    harness.Seconds(3);
    EXPECT_EQ(Level().LevelState, State::Load) << "the home screen waits for Play";

    mztest::TapObject(harness, Find("PlayButton"));
    EXPECT_EQ(States().back(), State::Progress);
    EXPECT_FALSE(Shown(shell.mainMenu));
}

TEST_F(LevelFlowTest, WonLevelBooksTheWinAndOpensTheCompletePanelAfterItsDelay) {
    LoadLevel(1);
    PressPlay();
    int handlerRuns = 0;
    int stateEventsAtHandler = 0;
    MzLevelManager::onLevelComplete.Add(this, "count", [&] {
        ++handlerRuns;
        stateEventsAtHandler = static_cast<int>(states.Count());
    });
    mztest::EventLog<MzPointsEvent> points;
    const std::size_t before = states.Count();

    Level().LevelComplete();
    EXPECT_EQ(states.Count(), before + 1);
    EXPECT_EQ(states.Last().State, State::End);
    EXPECT_EQ(handlerRuns, 1) << "outcome handlers run at once";
    EXPECT_EQ(stateEventsAtHandler, static_cast<int>(before + 1)) << "after the state event";

    Level().LevelFailed();  // a second outcome is ignored
    Level().LevelDraw();
    EXPECT_EQ(states.Count(), before + 1);

    harness.Seconds(1.9);
    EXPECT_EQ(MzGameManager::WinCount(), 0);
    EXPECT_EQ(MzGameManager::Points(), 0);
    EXPECT_FALSE(Shown(shell.levelCompletePanel));
    harness.Seconds(0.15);
    EXPECT_EQ(MzGameManager::WinCount(), 1);
    EXPECT_EQ(MzGameManager::Points(), 10);
    ASSERT_EQ(points.Count(), 1u);
    EXPECT_EQ(points.Last().Points, 10);
    EXPECT_TRUE(Shown(shell.levelCompletePanel));
    harness.Seconds(3);
    EXPECT_FALSE(Shown(shell.levelFailedPanel));
    EXPECT_FALSE(Shown(shell.levelDrawPanel));
    EXPECT_EQ(MzGameManager::WinCount(), 1);
    EXPECT_EQ(MzLevelManager::LevelAttempt, 1);
}

TEST_F(LevelFlowTest, FailedAndDrawShowTheirPanelAfterTheFailedDelayAndCountAnAttempt) {
    struct Case {
        void (MzLevelManager::*end)();
        MzLevelFailedPanel* content::LevelShell::*panel;
        engine::DelegateList<>* outcome;
    };
    const Case cases[] = {
        {&MzLevelManager::LevelFailed, &content::LevelShell::levelFailedPanel,
         &MzLevelManager::onLevelFailed},
        {&MzLevelManager::LevelDraw, &content::LevelShell::levelDrawPanel,
         &MzLevelManager::onLevelDraw},
    };
    for (const Case& c : cases) {
        configure = [](content::LevelShell& s) {
            s.levelManager->levelCompleteDelay = 5;  // must not be the one waited for
            s.levelManager->levelFailedDelay = 1;
        };
        LoadLevel(1);
        PressPlay();
        int outcomeRuns = 0;
        c.outcome->Add(this, "count", [&] { ++outcomeRuns; });
        EXPECT_EQ(MzLevelManager::LevelAttempt, 1);

        (Level().*c.end)();
        Level().LevelComplete();
        EXPECT_EQ(outcomeRuns, 1);
        EXPECT_EQ(States().back(), State::End);
        harness.Seconds(0.95);
        EXPECT_FALSE(Shown(shell.*c.panel));
        harness.Seconds(0.1);
        EXPECT_TRUE(Shown(shell.*c.panel));
        EXPECT_EQ(MzLevelManager::LevelAttempt, 2);
        harness.Seconds(5);
        EXPECT_FALSE(Shown(shell.levelCompletePanel));
        EXPECT_EQ(MzGameManager::Points(), 0) << "no reward";
        EXPECT_EQ(MzGameManager::WinCount(), 0);
        c.outcome->Remove(this, "count");
    }
}

TEST_F(LevelFlowTest, AttemptCounterStartsAtOneWithEveryLevelManager) {
    LoadLevel(1);
    PressPlay();
    Level().LevelFailed();
    harness.Seconds(2.1);
    EXPECT_EQ(MzLevelManager::LevelAttempt, 2);
    MzGameManager::Restart();
    harness.Frames(2);
    EXPECT_EQ(MzLevelManager::LevelAttempt, 1);
}

TEST_F(LevelFlowTest, HomeScreenWaitsEveryTimeUnlessItIsNonRepeatable) {
    for (bool nonRepeatable : {false, true}) {
        MzLevelManager::ResetHomeScreenShown();
        options.nonRepeatableHomeScreen = nonRepeatable;
        LoadLevel(1);
        PressPlay();
        EXPECT_EQ(Level().LevelState, State::Progress);
        EXPECT_EQ(MzLevelManager::HomeScreenShown(), nonRepeatable);

        states.Clear();
        LoadLevel(2);
        harness.Seconds(2.2);
        if (nonRepeatable) {
            EXPECT_EQ(States(), (std::vector<State>{State::Start, State::Load, State::Progress}));
            EXPECT_FALSE(Shown(shell.mainMenu)) << "the level hides the main menu itself";
        } else {
            EXPECT_EQ(States(), (std::vector<State>{State::Start, State::Load}));
            harness.Seconds(3);
            EXPECT_EQ(Level().LevelState, State::Load);
            EXPECT_TRUE(Shown(shell.mainMenu));
        }
    }
}

TEST_F(LevelFlowTest, NextClosesThePanelAndLoadsTheNextLevelScene) {
    LoadLevel(1);
    PressPlay();
    Level().LevelComplete();
    harness.Seconds(2.1);
    auto* panel = shell.levelCompletePanel;
    ASSERT_TRUE(Shown(panel));
    harness.Seconds(0.5);  // the card has scaled in

    mztest::TapObject(harness, *panel->GetGameObject().FindDescendant("NextButton"));
    EXPECT_TRUE(Shown(shell.fadePanel)) << "the screen starts to cover";
    EXPECT_EQ(MzLevelManager::LevelAttempt, 1);
    EXPECT_EQ(Active(), "Level 1") << "the panel closes before anything loads";
    // No frame on the way shows the next level's home screen: until the level plays, its main
    // menu is only ever under the whole cover.
    auto homeScreenInSight = [&] {
        if (!Shown(shell.mainMenu)) return false;
        return !Shown(shell.fadePanel) || shell.fadePanel->image->color.a < 1.0f;
    };
    int framesInSight = 0;
    ASSERT_TRUE(harness.FramesUntil(
        [&] {
            framesInSight += Active() == "Level 2" && homeScreenInSight();
            return Active() == "Level 2" && Level().LevelState == State::Progress;
        },
        300));
    EXPECT_EQ(framesInSight, 0) << "the home screen flashed on the way to play";
    EXPECT_EQ(MzGameManager::CurrentLevel(), 2);
    EXPECT_EQ(MzGameManager::LevelNumber(), 2);
    harness.Seconds(2.2);
    EXPECT_EQ(Level().LevelState, State::Progress) << "the next level goes straight on";
    EXPECT_FALSE(homeScreenInSight());
}

// A won level is never played again from its panel (its win and reward would count twice): every
// button goes on to the next level, and Home shows it on the home screen, waiting for Play.
TEST_F(LevelFlowTest, AWonLevelAdvancesWhicheverButtonLeavesItsPanel) {
    struct Case {
        const char* button;
        State after;
    };
    for (const Case c : {Case{"NextButton", State::Progress},
                         Case{"RestartButton", State::Progress}, Case{"HomeButton", State::Load}}) {
        SCOPED_TRACE(c.button);
        MzGameManager::SetCurrentLevel(1);
        MzGameManager::SetLevelNumber(1);
        MzGameManager::SetWinCount(0);
        LoadLevel(1);
        PressPlay();
        Level().LevelComplete();
        harness.Seconds(2.6);
        ASSERT_TRUE(Shown(shell.levelCompletePanel));
        mztest::TapObject(harness,
                          *shell.levelCompletePanel->GetGameObject().FindDescendant(c.button));
        ASSERT_TRUE(harness.FramesUntil([&] { return Active() == "Level 2"; }, 60));
        EXPECT_EQ(MzGameManager::CurrentLevel(), 2);
        EXPECT_EQ(MzGameManager::LevelNumber(), 2);
        harness.Seconds(5);
        EXPECT_EQ(Level().LevelState, c.after);
        EXPECT_EQ(Shown(shell.mainMenu), c.after == State::Load);
        EXPECT_EQ(MzGameManager::WinCount(), 1);
    }
}

// Counters at the top of their range stay there: progress never wraps to a negative value.
TEST_F(LevelFlowTest, CountersStopAtTheTopOfTheirRange) {
    constexpr int kTop = std::numeric_limits<int>::max();
    MzGameManager::SetPoints(kTop - 3);
    MzGameManager::SetWinCount(kTop);
    LoadLevel(1);
    PressPlay();
    Level().LevelComplete();
    harness.Seconds(2.6);
    EXPECT_EQ(MzGameManager::Points(), kTop);
    EXPECT_EQ(MzGameManager::WinCount(), kTop);

    MzGameManager::SetCurrentLevel(kTop);
    MzGameManager::SetLevelNumber(kTop);
    mztest::TapObject(harness,
                      *shell.levelCompletePanel->GetGameObject().FindDescendant("NextButton"));
    ASSERT_TRUE(harness.FramesUntil([&] { return Active() != "Level 1"; }, 60));
    EXPECT_EQ(MzGameManager::LevelNumber(), kTop);
    EXPECT_GE(MzGameManager::CurrentLevel(), 1) << "past the last level: a replay";
}

TEST_F(LevelFlowTest, RestartReplaysTheLevelAndHomeReturnsToTheHomeScreen) {
    struct Case {
        void (MzLevelManager::*end)();
        MzLevelFailedPanel* content::LevelShell::*panel;
        const char* button;
        State after;
    };
    const Case cases[] = {
        {&MzLevelManager::LevelFailed, &content::LevelShell::levelFailedPanel, "RestartButton",
         State::Progress},
        {&MzLevelManager::LevelDraw, &content::LevelShell::levelDrawPanel, "RestartButton",
         State::Progress},
        {&MzLevelManager::LevelFailed, &content::LevelShell::levelFailedPanel, "HomeButton",
         State::Load},
        {&MzLevelManager::LevelDraw, &content::LevelShell::levelDrawPanel, "HomeButton",
         State::Load},
    };
    for (const Case& c : cases) {
        LoadLevel(1);
        PressPlay();
        (Level().*c.end)();
        harness.Seconds(2.6);
        MzLevelFailedPanel* panel = shell.*c.panel;
        ASSERT_TRUE(Shown(panel));
        const MzLevelManager* before = &Level();
        std::vector<std::string> switches;
        harness.GetEngine().onSceneSwitched = [&](const std::string& name) {
            switches.push_back(name);
        };

        mztest::TapObject(harness, *panel->GetGameObject().FindDescendant(c.button));
        EXPECT_TRUE(Shown(panel)) << "still scaling out";
        harness.Seconds(0.4);
        ASSERT_EQ(switches, std::vector<std::string>{"Level 1"}) << c.button;
        EXPECT_NE(&Level(), before);
        harness.Seconds(2.2);
        EXPECT_EQ(Level().LevelState, c.after) << c.button;
        EXPECT_EQ(Shown(shell.mainMenu), c.after == State::Load);
        harness.GetEngine().onSceneSwitched = nullptr;
    }
    EXPECT_EQ(MzGameManager::CurrentLevel(), 1);
    EXPECT_EQ(MzGameManager::LevelNumber(), 1);
}

// The leaderboard reaction goes through the UI manager's virtual slot; this one records it.
class RecordingUIManager : public MzUIManager {
  public:
    void EnableLeaderboard(bool state) override { calls.push_back(state); }
    std::vector<bool> calls;
};

TEST(LevelManagerButtons, LeaderboardButtonOpensOnEnableAndClosesOnDisableOrNone) {
    mztest::EngineHarness harness;
    RecordingUIManager* ui = nullptr;
    std::array<MzLeaderboardButton*, 3> buttons{};
    harness.LoadScene("Level 1", [&](engine::Scene& s) {
        s.CreateObject("LevelManager").AddComponent<MzLevelManager>();
        ui = &s.CreateObject("UIManager").AddComponent<RecordingUIManager>();
        using A = MzConstants::Enums::ActivationType;
        const A types[] = {A::Enable, A::Disable, A::None};
        for (int i = 0; i < 3; ++i) {
            buttons[i] = &s.CreateObject("Leaderboard").AddComponent<MzLeaderboardButton>();
            buttons[i]->activationType = types[i];
        }
    });
    for (MzLeaderboardButton* b : buttons) MzUIButtonEvent::Trigger(b);
    EXPECT_EQ(ui->calls, (std::vector<bool>{true, false, false}));
    MzUIButtonEvent::Trigger<MzUIButton>(nullptr);
    EXPECT_EQ(ui->calls.size(), 3u);
}

TEST(LevelManagerButtons, EndRoutinesWithoutAGameplayUIManagerSayWhatIsMissing) {
    mztest::EngineHarness harness;
    MzLevelManager* level = nullptr;
    harness.LoadScene("Bare", [&](engine::Scene& s) {
        level = &s.CreateObject("LM").AddComponent<MzLevelManager>();
    });
    harness.Frames(1);
    level->LevelFailed();
    harness.Seconds(2.1);
    ASSERT_FALSE(harness.Errors().empty());
    EXPECT_NE(harness.Errors().back().find("MzGameplayUIManager"), std::string::npos);
    EXPECT_EQ(MzLevelManager::LevelAttempt, 2) << "the rest of the routine still runs";
}

}  // namespace
