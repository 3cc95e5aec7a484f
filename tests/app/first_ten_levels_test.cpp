// A fresh game played through the pointer from the splash to the end of level 10, as a person
// would (the autoplay bot taps and drags on screen), with the end panels' buttons chosen so that
// every kind of panel sees HOME, RESTART and NEXT pressed, and the game paused on each kind of
// panel and in play of both modes. Along the way it checks what each button does to the stored
// level (a won level always advances, a failed one never), that after HOME the level waits on
// its home screen for Play, that a pause loses nothing, and that a won merge level pays what its
// panel shows.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <tuple>

#include "content/game/game_content.h"
#include "flow/game_manager.h"
#include "flow/home_button.h"
#include "flow/level_manager.h"
#include "flow/next_button.h"
#include "flow/pause_manager.h"
#include "flow/play_button.h"
#include "flow/restart_button.h"
#include "framework/event_manager.h"
#include "modes/merger/merger_level_manager.h"
#include "modes/tictactoe/decision_clock.h"
#include "mzfootball/autoplay_bot.h"
#include "platform/core/input.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/random/random.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "support/engine_fixture.h"
#include "ui/level_complete_panel.h"
#include "ui/level_failed_panel.h"
#include "ui/points_on_level_completion.h"

namespace {

using Button = mz::app::AutoplayBot::PanelButton;

enum class Panel { TicTacToeWon, TicTacToeFailed, TicTacToeDraw, MergeWon, MergeFailed };
const char* Name(Panel p) {
    switch (p) {
        case Panel::TicTacToeWon:
            return "tic-tac-toe complete";
        case Panel::TicTacToeFailed:
            return "tic-tac-toe failed";
        case Panel::TicTacToeDraw:
            return "tic-tac-toe draw";
        case Panel::MergeWon:
            return "merge complete";
        case Panel::MergeFailed:
            return "merge failed";
    }
    return "?";
}
const char* Name(Button b) {
    return b == Button::Next ? "NEXT" : b == Button::Restart ? "RESTART" : "HOME";
}

// What each press of an end panel's button led to.
struct Press {
    Panel panel;
    Button button;
    int levelBefore = 0;
    int levelAfter = -1;
    bool playPressedBeforeProgress = false;
    bool reachedProgress = false;
};

// Hears the presses of the UI buttons, classified at once (the button goes with its scene).
class Presses : public Mazlo::Tools::Events::IMzEventListener<MzUIButtonEvent> {
  public:
    Presses() { Mazlo::Tools::Events::MzEventManager::AddListener<MzUIButtonEvent>(this); }
    ~Presses() override {
        Mazlo::Tools::Events::MzEventManager::RemoveListener<MzUIButtonEvent>(this);
    }
    void OnMzEvent(MzUIButtonEvent e) override {
        MzUIButton* b = e.ButtonType.Get();
        if (dynamic_cast<MzPlayButton*>(b)) ++plays;
        if (dynamic_cast<MzNextButton*>(b))
            last = Button::Next;
        else if (dynamic_cast<MzRestartButton*>(b))
            last = Button::Restart;
        else if (dynamic_cast<MzHomeButton*>(b))
            last = Button::Home;
        else
            return;
        ++endPresses;
    }
    int plays = 0;
    int endPresses = 0;
    Button last = Button::Next;
};

class FirstTenLevelsTest : public ::testing::Test {
  protected:
    void SetUp() override { MzLevelManager::ResetHomeScreenShown(); }
    void TearDown() override {
        harness.GetEngine().RemoveInputSource(bot.get());
        MzLevelManager::ResetHomeScreenShown();
    }

    // Which kind of end panel is up, if any.
    std::optional<Panel> PanelUp() const {
        const bool merge =
            dynamic_cast<MzMergerLevelManager*>(MzLevelManager::Instance()) != nullptr;
        for (MzLevelCompletePanel* p : engine::FindAllActive<MzLevelCompletePanel>())
            if (p->GetGameObject().ActiveInHierarchy())
                return merge ? Panel::MergeWon : Panel::TicTacToeWon;
        for (MzLevelFailedPanel* p : engine::FindAllActive<MzLevelFailedPanel>()) {
            if (!p->GetGameObject().ActiveInHierarchy()) continue;
            if (merge) return Panel::MergeFailed;
            return p->GetGameObject().Name == "LevelDrawPanel" ? Panel::TicTacToeDraw
                                                               : Panel::TicTacToeFailed;
        }
        return std::nullopt;
    }

    // Opens the pause panel with Escape, stays away a while, and comes back with Escape.
    void PauseAndComeBack(const std::string& where) {
        SCOPED_TRACE("pause " + where);
        MzLevelManager* level = MzLevelManager::Instance();
        const MzLevelState state = level->LevelState;
        const double gameTime = engine::Time::TimeSinceStart();
        const float clock = TicTacToeDecisionClock::Remaining();
        harness.Key(engine::Key::Escape);
        harness.Frames(2);
        ASSERT_TRUE(MzPauseManager::Paused());
        engine::GameObject* panel = harness.ActiveScene().Find("PausePanel");
        ASSERT_TRUE(panel && panel->ActiveInHierarchy());
        EXPECT_EQ(
            panel->FindDescendant("HomeButton")->GetComponent<engine::Button>()->Interactable(),
            state == MzLevelState::Progress);
        harness.Seconds(3);
        EXPECT_EQ(MzLevelManager::Instance(), level) << "still the same level";
        EXPECT_EQ(level->LevelState, state);
        EXPECT_NEAR(engine::Time::TimeSinceStart(), gameTime, 1.0 / 30);
        if (TicTacToeDecisionClock::Running()) {
            EXPECT_NEAR(TicTacToeDecisionClock::Remaining(), clock, 1.0f / 20);
        }
        harness.Key(engine::Key::Escape);
        harness.Frames(2);
        EXPECT_FALSE(MzPauseManager::Paused());
        ++pauses;
    }

    mztest::EngineHarness harness;
    std::unique_ptr<mz::app::AutoplayBot> bot;
    int pauses = 0;
};

TEST_F(FirstTenLevelsTest, AFreshGameToLevelTenThroughThePointer) {
    engine::Random::Seed(3);
    content::RegisterGameScenes(harness.GetEngine());
    bot = std::make_unique<mz::app::AutoplayBot>(11u, 0);
    bot->onResult = [](const std::string&) {};
    harness.GetEngine().AddInputSource(bot.get());

    // The plan: for each level number, how many attempts are thrown before playing to win, the
    // button of each thrown attempt's failed panel, and the button of the level's complete panel.
    // An attempt meant to win that is lost or drawn is restarted; past level 6 the wins go NEXT.
    const std::map<int, int> thrown{{1, 1}, {2, 1}, {4, 2}};
    const std::map<std::pair<int, int>, Button> failedPlan{{{1, 1}, Button::Restart},
                                                           {{2, 1}, Button::Home},
                                                           {{4, 1}, Button::Restart},
                                                           {{4, 2}, Button::Home}};
    const std::map<int, Button> wonPlan{{1, Button::Next},    {2, Button::Home},
                                        {3, Button::Restart}, {4, Button::Next},
                                        {5, Button::Restart}, {6, Button::Home}};
    std::map<int, int> attempts;  // by level number, counted when play begins
    bot->throwLevel = [&] {
        const int n = MzGameManager::LevelNumber();
        const auto t = thrown.find(n);
        return t != thrown.end() && attempts[n] <= t->second;
    };
    bot->choosePanelButton = [&](bool won, bool) -> std::optional<Button> {
        const int n = MzGameManager::LevelNumber();
        if (won) {
            const auto p = wonPlan.find(n);
            return p != wonPlan.end() ? p->second : Button::Next;
        }
        const auto p = failedPlan.find({n, attempts[n]});
        return p != failedPlan.end() ? p->second : Button::Restart;
    };

    Presses presses;
    std::vector<Press> log;
    std::set<Panel> pausedAt;
    std::set<bool> pausedInPlay;  // by mode: merge or not
    std::set<std::tuple<Panel, Button>> seen;
    int lastEndPresses = 0;
    MzLevelManager* level = nullptr;
    MzLevelState lastState = MzLevelState::Start;
    bool panelUp = false;
    Panel panelShown = Panel::TicTacToeWon;
    int levelAtPanel = 0;
    int pointsAtEnd = 0;
    bool payoutChecked = false;

    harness.GetEngine().LoadSceneNow(content::kFirstScene);
    const double deadline = 4000;
    while (MzGameManager::LevelNumber() <= 10 && engine::Time::UnscaledTime() < deadline) {
        harness.Frames(1);
        MzLevelManager* now = MzLevelManager::Instance();
        if (!now) continue;
        if (now != level) {  // a level scene has started
            level = now;
            lastState = MzLevelState::Start;
            panelUp = false;
            if (!log.empty() && log.back().levelAfter < 0)
                log.back().levelAfter = MzGameManager::LevelNumber();
            presses.plays = 0;
        }
        if (level->LevelState != lastState) {
            lastState = level->LevelState;
            if (lastState == MzLevelState::Progress) {
                ++attempts[MzGameManager::LevelNumber()];
                if (!log.empty() && !log.back().reachedProgress) {
                    log.back().reachedProgress = true;
                    log.back().playPressedBeforeProgress = presses.plays > 0;
                }
            }
            if (lastState == MzLevelState::End) pointsAtEnd = MzGameManager::Points();
        }
        const bool merge = dynamic_cast<MzMergerLevelManager*>(level) != nullptr;
        // Pause once in play of each mode, a second into it.
        if (lastState == MzLevelState::Progress && !pausedInPlay.count(merge) &&
            !level->TutorialLevel && TicTacToeDecisionClock::Running() == !merge) {
            pausedInPlay.insert(merge);
            PauseAndComeBack(merge ? "in a merge level" : "on a tic-tac-toe turn");
        }
        const std::optional<Panel> up = PanelUp();
        if (up && !panelUp) {
            panelUp = true;
            panelShown = *up;
            levelAtPanel = MzGameManager::LevelNumber();
            if (*up == Panel::MergeWon) {
                // What the panel shows is what the level paid, once.
                std::string shown;
                for (MzPointsOnLevelCompletion* r :
                     engine::FindAllActive<MzPointsOnLevelCompletion>())
                    if (r->text) shown = r->text->GetText();
                EXPECT_EQ(shown, "+" + std::to_string(MzGameManager::Points() - pointsAtEnd));
                payoutChecked = true;
            }
            if (!pausedAt.count(*up)) {
                pausedAt.insert(*up);
                PauseAndComeBack(std::string("at the ") + Name(*up) + " panel");
            }
        }
        if (presses.endPresses != lastEndPresses && panelUp) {
            lastEndPresses = presses.endPresses;
            log.push_back({panelShown, presses.last, levelAtPanel});
            seen.insert({panelShown, presses.last});
        }
    }
    ASSERT_GT(MzGameManager::LevelNumber(), 10) << "levels 1 to 10 played to their end";
    EXPECT_GE(MzGameManager::WinCount(), 10);

    for (const Press& p : log) {
        SCOPED_TRACE(std::string(Name(p.button)) + " at the " + Name(p.panel) + " panel of level " +
                     std::to_string(p.levelBefore));
        if (p.levelAfter < 0) continue;  // the last press: the run ends with it
        const bool won = p.panel == Panel::TicTacToeWon || p.panel == Panel::MergeWon;
        EXPECT_EQ(p.levelAfter, p.levelBefore + (won ? 1 : 0))
            << "a won level advances, whichever button";
        if (p.button == Button::Home) {
            EXPECT_TRUE(p.playPressedBeforeProgress)
                << "after HOME the level waits on its home screen for Play";
        } else if (p.reachedProgress) {
            EXPECT_FALSE(p.playPressedBeforeProgress) << "NEXT and RESTART go straight into play";
        }
    }
    for (Panel panel :
         {Panel::TicTacToeWon, Panel::TicTacToeFailed, Panel::MergeWon, Panel::MergeFailed}) {
        EXPECT_TRUE(pausedAt.count(panel)) << "paused at the " << Name(panel) << " panel";
        for (Button b : {Button::Next, Button::Restart, Button::Home}) {
            const bool won = panel == Panel::TicTacToeWon || panel == Panel::MergeWon;
            if (!won && b == Button::Next) continue;  // a failed panel has no NEXT
            EXPECT_TRUE(seen.count({panel, b})) << Name(b) << " at the " << Name(panel) << " panel";
        }
    }
    EXPECT_EQ(pausedInPlay.size(), 2u);
    EXPECT_TRUE(payoutChecked);
    EXPECT_TRUE(harness.Errors().empty()) << harness.Errors().front();
}

}  // namespace
