#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/event_log.h"
#include "flow/game_manager.h"
#include "flow/play_button.h"
#include "flow/restart_button.h"
#include "flow/ui_tap.h"
#include "platform/core/scene.h"
#include "platform/device/network.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "support/engine_fixture.h"
#include "ui/fade_panel.h"
#include "ui/main_menu.h"
#include "ui/ui_manager.h"

namespace {

// A panel that lets the test set the callback run just before closing, as subclasses do.
class ProbePanel : public MzUIPanel {
  public:
    // The action is stored before closing because DisablePanel runs it and then clears it.
    void CloseWith(std::function<void()> action) {
        ActionJustBeforeDisabling = std::move(action);
        DisablePanel();
    }
    void SetAction(std::function<void()> action) { ActionJustBeforeDisabling = std::move(action); }
};

class PanelTest : public mztest::EngineTest {
  protected:
    void SetUp() override {
        auto& go = harness.CreateObject("Panel");
        panel = &go.AddComponent<ProbePanel>();
        panel->onPanelEnable.Add(this, "on", [this] { log.push_back("enable"); });
        panel->onPanelDisable.Add(this, "off", [this] { log.push_back("disable"); });
    }
    bool Active() const { return panel->GetGameObject().ActiveSelf(); }

    ProbePanel* panel = nullptr;
    std::vector<std::string> log;
};

// The panel starts active, so the first Activate(false) already counts as a change. The repeated
// Activate(true) and the EnablePanel after it add nothing, which leaves three log entries from six
// calls.
TEST_F(PanelTest, ShowAndHideRunTheirCallbacksOnlyOnAChange) {
    panel->Activate(false);
    EXPECT_FALSE(Active());
    panel->Activate(true);
    panel->Activate(true);
    panel->EnablePanel();
    EXPECT_TRUE(Active());
    panel->DisablePanel();
    EXPECT_EQ(log, (std::vector<std::string>{"disable", "enable", "disable"}));
}

// The action reads the panel's active flag while it runs, which proves that it comes before the
// deactivation. A second open and close must not run it again.
TEST_F(PanelTest, ActionBeforeDisablingRunsOnceWhileThePanelIsStillShown) {
    int runs = 0;
    bool activeDuringAction = false;
    panel->CloseWith([&] {
        ++runs;
        activeDuringAction = Active();
    });
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(activeDuringAction);
    EXPECT_FALSE(Active());
    panel->EnablePanel();
    panel->DisablePanel();
    EXPECT_EQ(runs, 1) << "cleared after its close";
}

// A canvas with a panel holding one Play button.
class ButtonTest : public mztest::EngineTest {
  protected:
    void SetUp() override {
        harness.LoadScene("Menu", [this](engine::Scene& s) {
            auto& canvas = s.CreateObject("Canvas");
            canvas.AddComponent<engine::Canvas>();
            panelObject = &canvas.CreateChild("Panel");
            panelObject->AddComponent<MzMainMenu>();
            auto& go = panelObject->CreateChild("Play");
            go.AddComponent<engine::Image>();
            control = &go.AddComponent<engine::Button>();
            // Added after the engine button on the same object; a later test checks that it picked
            // up exactly that control.
            play = &go.AddComponent<MzPlayButton>();
        });
        harness.Frames(1);
    }
    // Goes through tap handling rather than the click callback, so visibility and the interactable
    // state matter.
    void Tap() { mztest::TapObject(harness, play->GetGameObject()); }

    engine::GameObject* panelObject = nullptr;
    engine::Button* control = nullptr;
    MzPlayButton* play = nullptr;
    // Gathers the button events published while the fixture lives, so a count of 1 means one event
    // for the whole test.
    mztest::EventLog<MzUIButtonEvent> presses;
};

TEST_F(ButtonTest, APressPublishesTheButtonOnce) {
    Tap();
    ASSERT_EQ(presses.Count(), 1u);
    EXPECT_EQ(presses.Last().ButtonType.Get(), play);
    EXPECT_EQ(play->GetButton(), control) << "the engine button of the same object";
}

// Each enabling could add another click listener. After this mix of calls the button ends up
// enabled, and a single tap must still publish a single event.
TEST_F(ButtonTest, ReenablingDoesNotRegisterTwice) {
    play->DisableButton();
    play->EnableButton();
    play->EnableButton(false);
    play->EnableButton(true);
    Tap();
    EXPECT_EQ(presses.Count(), 1u);
}

// Deactivating the parent is enough, even though the button's own active flag is untouched.
// Invoking onClick directly skips the tap handling, so the button must also have stopped listening
// to its control.
TEST_F(ButtonTest, AButtonOnAnInactivePanelDoesNothing) {
    panelObject->SetActive(false);
    control->onClick.Invoke();  // even a click that reaches the control
    harness.Frames(1);
    Tap();
    EXPECT_EQ(presses.Count(), 0u);
}

// ActivateButton(false) blocks input and keeps the object on screen, and it can be undone.
// DisableButton deactivates the whole object.
TEST_F(ButtonTest, GreyedOutButtonStaysVisibleButHiddenButtonIsGone) {
    play->ActivateButton(false);
    EXPECT_TRUE(play->GetGameObject().ActiveSelf());
    EXPECT_FALSE(control->Interactable());
    Tap();
    EXPECT_EQ(presses.Count(), 0u);
    play->ActivateButton(true);
    Tap();
    EXPECT_EQ(presses.Count(), 1u);
    play->DisableButton();
    EXPECT_FALSE(play->GetGameObject().ActiveSelf());
}

class UIManagerTest : public mztest::EngineTest {
  protected:
    void SetUp() override {
        engine::Network::ForceOffline(false);
        harness.LoadScene("Level 1", [this](engine::Scene& s) {
            s.CreateObject("GameManager").AddComponent<MzGameManager>();
            auto& menuObject = s.CreateObject("Menu");
            menu = &menuObject.AddComponent<MzMainMenu>();
            auto& boardObject = s.CreateObject("Leaderboard");
            board = &boardObject.AddComponent<MzUIPanel>();
            boardObject.SetActive(false);
            auto& fadeObject = s.CreateObject("Fade");
            auto& image = fadeObject.AddComponent<engine::Image>();
            auto& fade = fadeObject.AddComponent<MzFadePanel>();
            fade.image = &image;
            fadeObject.SetActive(false);
            ui = &s.CreateObject("UIManager").AddComponent<MzUIManager>();
            ui->mainMenu = menu;
            ui->fadePanel = &fade;
            ui->leaderBoard = board;
        });
        // Set after loading, once the manager instance exists. Tests that need the leaderboard
        // refused switch it off again.
        MzGameManager::Instance()->HasLeaderboard = true;
    }
    void TearDown() override { engine::Network::ForceOffline(false); }
    bool BoardShown() const { return board->GetGameObject().ActiveSelf(); }

    MzMainMenu* menu = nullptr;
    MzUIPanel* board = nullptr;
    MzUIManager* ui = nullptr;
};

// The immediate variants are used so that the alpha can be read without advancing time.
TEST_F(UIManagerTest, MainMenuAndFadeGoToTheirPanels) {
    ui->EnableMainMenu(false);
    EXPECT_FALSE(menu->GetGameObject().ActiveSelf());
    ui->EnableMainMenu(true);
    EXPECT_TRUE(menu->GetGameObject().ActiveSelf());
    ui->FadeIn(true);
    EXPECT_TRUE(ui->fadePanel->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(ui->fadePanel->image->color.a, 1.0f);
    ui->FadeOut(true);
    EXPECT_FLOAT_EQ(ui->fadePanel->image->color.a, 0.0f);
}

// Takes away one condition at a time: the network, the game's use of a leaderboard, and the panel
// reference. Each blocks hiding as well as showing.
TEST_F(UIManagerTest, LeaderboardStaysAsItIsOfflineOrWithoutTheGameUsingIt) {
    engine::Network::ForceOffline(true);
    ui->EnableLeaderboard(true);
    EXPECT_FALSE(BoardShown());
    // Opened directly on the panel, past the manager, so that an ignored request to hide can be
    // seen.
    board->EnablePanel();
    ui->EnableLeaderboard(false);
    EXPECT_TRUE(BoardShown()) << "hiding needs the network too";

    engine::Network::ForceOffline(false);
    MzGameManager::Instance()->HasLeaderboard = false;
    ui->EnableLeaderboard(false);
    EXPECT_TRUE(BoardShown());

    MzGameManager::Instance()->HasLeaderboard = true;
    // Clears the manager's reference alone; the fixture's own pointer still reaches the panel for
    // the check.
    ui->leaderBoard = nullptr;
    ui->EnableLeaderboard(false);
    EXPECT_TRUE(BoardShown());
}

TEST_F(UIManagerTest, LeaderboardOpensAndClosesOnline) {
    // Lifting the forced offline state cannot create a connection, so a machine without a network
    // route skips the test instead of failing.
    if (!engine::Network::Reachable()) GTEST_SKIP() << "this machine has no network route";
    ui->EnableLeaderboard(true);
    EXPECT_TRUE(BoardShown());
    ui->EnableLeaderboard(false);
    EXPECT_FALSE(BoardShown());
}

}  // namespace
