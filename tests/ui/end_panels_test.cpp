#include <gtest/gtest.h>

#include <string>

#include "flow/game_manager.h"
#include "flow/home_button.h"
#include "flow/next_button.h"
#include "flow/restart_button.h"
#include "platform/core/scene.h"
#include "platform/store/persistent_store.h"
#include "platform/ui/text.h"
#include "support/engine_fixture.h"
#include "ui/do_scale.h"
#include "ui/gameplay_ui_manager.h"
#include "ui/level_complete_panel.h"
#include "ui/level_failed_panel.h"
#include "ui/level_info.h"

namespace {

// End panels that count their handlers and, like the merge mode's, set a last action on close.
template <class Base>
class Counting : public Base {
  public:
    int next = 0, restart = 0, home = 0, lastActions = 0;

  protected:
    void RestartButtonPressed() override {
        ++restart;
        // Set before the base handler runs, because that call starts the close which consumes the
        // action. The explicit this-> is required: the member belongs to a base class that depends
        // on the template parameter.
        this->ActionJustBeforeDisabling = [this] { ++lastActions; };
        Base::RestartButtonPressed();
    }
    void HomeButtonPressed() override {
        ++home;
        Base::HomeButtonPressed();
    }
};

// Next is counted here and not in Counting, so the shared template asks nothing about Next from
// the failed panel.
class CountingComplete : public Counting<MzLevelCompletePanel> {
  protected:
    void NextButtonPressed() override {
        ++next;
        MzLevelCompletePanel::NextButtonPressed();
    }
};
using CountingFailed = Counting<MzLevelFailedPanel>;

class EndPanelTest : public mztest::EngineTest {
  protected:
    void SetUp() override {
        harness.LoadScene("Level 1", [this](engine::Scene& s) {
            // The pointer argument just carries the panel type into the lambda; it is null and
            // never dereferenced.
            auto make = [&s](auto* tag, const char* name, bool withScale) {
                using Panel = std::remove_pointer_t<decltype(tag)>;
                auto& go = s.CreateObject(name);
                auto& panel = go.template AddComponent<Panel>();
                // With runOnStart off, the card does not animate by itself; its scaling is left to
                // the panel.
                if (withScale) go.CreateChild("Card").AddComponent<MzDoScale>().runOnStart = false;
                go.SetActive(false);
                return &panel;
            };
            complete = make(static_cast<CountingComplete*>(nullptr), "Complete", true);
            failed = make(static_cast<CountingFailed*>(nullptr), "Failed", true);
            // Built without a scaling child, so the draw panel covers the immediate close.
            draw = make(static_cast<CountingFailed*>(nullptr), "Draw", false);
            auto& managers = s.CreateObject("GameplayUI");
            ui = &managers.AddComponent<MzGameplayUIManager>();
            ui->levelCompletePanel = complete;
            ui->levelFailedPanel = failed;
            ui->levelDrawPanel = draw;
            auto& buttons = s.CreateObject("Buttons");
            nextButton = &buttons.CreateChild("Next").AddComponent<MzNextButton>();
            restartButton = &buttons.CreateChild("Restart").AddComponent<MzRestartButton>();
            homeButton = &buttons.CreateChild("Home").AddComponent<MzHomeButton>();
        });
        harness.Frames(1);
    }
    static bool Shown(const MzUIPanel* p) { return p->GetGameObject().ActiveSelf(); }

    CountingComplete* complete = nullptr;
    CountingFailed* failed = nullptr;
    CountingFailed* draw = nullptr;
    MzGameplayUIManager* ui = nullptr;
    MzNextButton* nextButton = nullptr;
    MzRestartButton* restartButton = nullptr;
    MzHomeButton* homeButton = nullptr;
};

// The three panels are independent: opening one does not close another.
TEST_F(EndPanelTest, ThePanelsOpenThroughTheGameplayUIManager) {
    ui->EnableLevelComplete(true);
    ui->EnableLevelFailed(true);
    ui->EnableLevelDraw(true);
    EXPECT_TRUE(Shown(complete));
    EXPECT_TRUE(Shown(failed));
    EXPECT_TRUE(Shown(draw));
    ui->EnableLevelDraw(false);
    EXPECT_FALSE(Shown(draw)) << "no scale animator: closes at once";
}

// Measured from the press, the panel is still active at 0.45 s and gone at 0.55 s. Each pass
// reopens the same panel, and the final counts of 1 show that a button reaches its own handler and
// no other.
TEST_F(EndPanelTest, EachCompletePanelButtonClosesItWithTheScaleOut) {
    MzUIButton* buttons[] = {nextButton, restartButton, homeButton};
    for (MzUIButton* b : buttons) {
        ui->EnableLevelComplete(true);
        harness.Seconds(0.1);
        MzUIButtonEvent::Trigger(b);
        EXPECT_TRUE(Shown(complete)) << "scaling out";
        harness.Seconds(0.45);
        EXPECT_TRUE(Shown(complete));
        harness.Seconds(0.1);
        EXPECT_FALSE(Shown(complete));
    }
    EXPECT_EQ(complete->next, 1);
    EXPECT_EQ(complete->restart, 1);
    EXPECT_EQ(complete->home, 1);
}

// The presses come at 0 s and 0.2 s. The first scale-out closes the panel by 0.55 s and uses up
// the last action. The second would end around 0.7 s, inside the remaining wait, and must find
// nothing left to run although both handlers were called.
TEST_F(EndPanelTest, ASecondRestartWhileScalingOutRunsTheLastActionOnce) {
    ui->EnableLevelFailed(true);
    MzUIButtonEvent::Trigger(restartButton);
    harness.Seconds(0.2);
    MzUIButtonEvent::Trigger(restartButton);
    EXPECT_EQ(failed->restart, 2);
    harness.Seconds(0.35);
    EXPECT_FALSE(Shown(failed)) << "the first scale-out closes it";
    EXPECT_EQ(failed->lastActions, 1);
    harness.Seconds(0.5);
    EXPECT_EQ(failed->lastActions, 1) << "the second finishes on a closed panel";
}

TEST_F(EndPanelTest, FailedTypePanelsIgnoreNextAndHiddenPanelsIgnoreEverything) {
    ui->EnableLevelDraw(true);
    MzUIButtonEvent::Trigger(nextButton);
    // The type argument is spelled out because a bare nullptr gives the compiler nothing to deduce
    // it from. An event without a button must leave the panel open.
    MzUIButtonEvent::Trigger<MzUIButton>(nullptr);
    EXPECT_TRUE(Shown(draw));
    MzUIButtonEvent::Trigger(homeButton);
    EXPECT_FALSE(Shown(draw));
    EXPECT_EQ(draw->home, 1);
    EXPECT_EQ(draw->restart, 0);

    // Never shown, or shown and closed: not listening.
    EXPECT_EQ(failed->restart + failed->home, 0);
    // All three panels are inactive by now, so this press may not raise any count.
    MzUIButtonEvent::Trigger(restartButton);
    EXPECT_EQ(draw->restart, 0);
    EXPECT_EQ(complete->restart, 0);
}

// Guards against listeners piling up with each opening: one extra per showing would give 1 + 2 + 3
// = 6 calls instead of 3. The draw panel closes at once, so the loop needs no waiting.
TEST_F(EndPanelTest, ShowingAPanelAgainRunsEachHandlerOncePerPress) {
    for (int i = 0; i < 3; ++i) {
        ui->EnableLevelDraw(true);
        MzUIButtonEvent::Trigger(restartButton);
    }
    EXPECT_EQ(draw->restart, 3);
    EXPECT_EQ(draw->lastActions, 3);
}

TEST(LevelInfo, ShowsThePrefixAndTheStoredLevelNumber) {
    mztest::EngineHarness harness;
    engine::PersistentStore::Get().SetInt("MzLevelNumber", 7);
    engine::Text* labels[2] = {};
    harness.LoadScene("Level 1", [&](engine::Scene& s) {
        for (int i = 0; i < 2; ++i) {
            auto& go = s.CreateObject("Label");
            labels[i] = &go.AddComponent<engine::Text>();
            auto& info = go.AddComponent<MzLevelInfo>();
            info.levelTxt = labels[i];
            // The other label keeps the default prefix; this one shows that an empty prefix leaves
            // the bare number.
            if (i == 1) info.prefix.clear();
        }
    });
    harness.Frames(1);
    EXPECT_EQ(labels[0]->GetText(), "Level-7");
    EXPECT_EQ(labels[1]->GetText(), "7");
    // The label does not watch the store, so a new number leaves its text unchanged.
    engine::PersistentStore::Get().SetInt("MzLevelNumber", 8);
    harness.Frames(1);
    EXPECT_EQ(labels[0]->GetText(), "Level-7") << "filled in once";
}

}  // namespace
