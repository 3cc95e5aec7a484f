/*
 * Tutorial managers are driven through published events and checked by the order in which their
 * callbacks run. The fixture puts a note-taking callback on the managers' class-wide lists and on
 * the run and end lists of the steps it creates, so one vector records the whole sequence. A test
 * builds managers, triggers start, next, previous or end, and compares the notes with the expected
 * lines. Reading the notes also empties them, so a comparison covers only what happened since the
 * last read.
 */
#include "ui/tutorial_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "flow/event_log.h"
#include "framework/events.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "support/engine_fixture.h"
#include "ui/tutorial.h"
#include "ui/tutorial_button.h"
#include "ui/tutorial_event_dispatcher.h"

namespace {

// Managers of `steps` steps each; every step, and the class-wide lists, note what ran.
class TutorialTest : public mztest::EngineTest {
  protected:
    // The four lists are static, so one subscription hears all managers: with two of them enabled,
    // a single start event notes "start" twice.
    void SetUp() override {
        MzTutorialManager::onStartTutorial.Add(this, "n", [this] { Note("start"); });
        MzTutorialManager::onNextTutorial.Add(this, "n", [this] { Note("next"); });
        MzTutorialManager::onPreviousTutorial.Add(this, "n", [this] { Note("previous"); });
        MzTutorialManager::onEndTutorial.Add(this, "n", [this] { Note("end"); });
    }
    // The static lists outlive the fixture and their callbacks capture this. Left registered, they
    // would write into a destroyed fixture during a later test.
    void TearDown() override {
        MzTutorialManager::onStartTutorial.RemoveOwner(this);
        MzTutorialManager::onNextTutorial.RemoveOwner(this);
        MzTutorialManager::onPreviousTutorial.RemoveOwner(this);
        MzTutorialManager::onEndTutorial.RemoveOwner(this);
    }
    MzTutorialManager& AddManager(const std::string& name, int steps) {
        auto& go = harness.CreateObject(name);
        auto& manager = go.AddComponent<MzTutorialManager>();
        for (int i = 0; i < steps; ++i) {
            auto& step = go.AddComponent<MzTutorial>();
            const std::string label = name + std::to_string(i);
            // The label is captured by copy because the callback runs long after this loop pass
            // has ended.
            step.onExecute.Add(this, "run", [this, label] { Note("run " + label); });
            step.onEnd.Add(this, "end", [this, label] { Note("end " + label); });
            manager.tutorials.emplace_back(&step);
        }
        return manager;
    }
    void Note(std::string line) { lines.push_back(std::move(line)); }
    std::vector<std::string> Take() { return std::exchange(lines, {}); }

    std::vector<std::string> lines;
};

using Lines = std::vector<std::string>;

TEST_F(TutorialTest, WalksForwardBackAndToItsEnd) {
    MzTutorialManager& manager = AddManager("s", 3);
    MzTutorialEvent::StartTutorial();
    EXPECT_EQ(Take(), (Lines{"start", "run s0"}));
    // On step 0 the class-wide callback still fires, but no step ends or runs and the index stays
    // 0, so the next move goes to s1.
    MzTutorialEvent::Previous();
    EXPECT_EQ(Take(), (Lines{"previous"})) << "nothing before the first step";

    MzTutorialEvent::Next();
    MzTutorialEvent::Next();
    EXPECT_EQ(Take(), (Lines{"next", "end s0", "run s1", "next", "end s1", "run s2"}));
    EXPECT_EQ(manager.CurrentIndex(), 2);
    MzTutorialEvent::Previous();
    EXPECT_EQ(Take(), (Lines{"previous", "end s2", "run s1"}));
    // Returns from s1 to the last step and drops the notes, ready for the step past the end.
    MzTutorialEvent::Next();
    Take();

    MzTutorialEvent::Next();
    EXPECT_EQ(Take(), (Lines{"next", "end", "end s2", "end s1", "end s0"}))
        << "next on the last step ends every step, last first";
    EXPECT_EQ(manager.CurrentIndex(), 0);
}

// Ending covers steps that never ran, a manager stands on step 0 before any start, and a restart
// runs s0 again without ending the step it leaves.
TEST_F(TutorialTest, EndAndRestartDoNotNeedTheStepsToHaveRun) {
    struct Case {
        const char* name;
        std::vector<MzTutorialEventType> events;
        Lines lines;
    };
    using E = MzTutorialEventType;
    const Case cases[] = {
        {"end right after start",
         {E::StartTutorial, E::EndTutorial},
         {"start", "run s0", "end", "end s2", "end s1", "end s0"}},
        {"next before any start", {E::Next}, {"next", "end s0", "run s1"}},
        {"start again mid-way",
         {E::StartTutorial, E::Next, E::StartTutorial},
         {"start", "run s0", "next", "end s0", "run s1", "start", "run s0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MzTutorialManager& manager = AddManager("s", 3);
        for (E e : c.events) MzTutorialEvent::Trigger(e);
        EXPECT_EQ(Take(), c.lines);
        // The managers of all cases share one scene and the name "s". One left active would answer
        // the next case's events and double its lines.
        manager.GetGameObject().SetActive(false);
    }
}

TEST_F(TutorialTest, EveryEnabledManagerWalksItsOwnSteps) {
    AddManager("a", 2);
    MzTutorialManager& b = AddManager("b", 2);
    MzTutorialEvent::StartTutorial();
    // Which manager reacts first is left open, so the notes are searched instead of compared as a
    // list.
    const Lines started = Take();
    EXPECT_EQ(std::count(started.begin(), started.end(), "start"), 2);
    EXPECT_NE(std::find(started.begin(), started.end(), "run a0"), started.end());
    EXPECT_NE(std::find(started.begin(), started.end(), "run b0"), started.end());

    b.SetEnabled(false);
    MzTutorialEvent::Next();
    EXPECT_EQ(Take(), (Lines{"next", "end a0", "run a1"})) << "a disabled manager does not react";

    EXPECT_THROW(MzTutorialEvent::Trigger(static_cast<MzTutorialEventType>(9)), std::out_of_range);
    // Starting a manager without steps throws, so this comes last: the exception cuts the event
    // short for whatever listens after it.
    AddManager("empty", 0);
    EXPECT_THROW(MzTutorialEvent::StartTutorial(), std::out_of_range);
}

TEST_F(TutorialTest, ButtonsPublishThePressThenMoveTheTutorial) {
    AddManager("s", 2);
    auto& go = harness.CreateObject("Buttons");
    auto& nextControl = go.CreateChild("Next").AddComponent<engine::Button>();
    // Its buttonAction keeps the default, which the check below shows to be Next.
    auto& next = nextControl.GetGameObject().AddComponent<MzTutorialButton>();
    auto& backControl = go.CreateChild("Back").AddComponent<engine::Button>();
    auto& back = backControl.GetGameObject().AddComponent<MzTutorialButton>();
    back.buttonAction = MzTutorialButton::ButtonAction::Previous;
    // The logs are created before the clicks, since they have to be listening when the events are
    // published.
    mztest::EventLog<MzUIButtonEvent> presses;
    mztest::EventLog<MzTutorialEvent> steps;

    nextControl.onClick.Invoke();
    ASSERT_EQ(presses.Count(), 1u);
    EXPECT_EQ(presses.Last().ButtonType.Get(), &next);
    EXPECT_EQ(steps.Last().TutorialEvent, MzTutorialEventType::Next);
    backControl.onClick.Invoke();
    EXPECT_EQ(steps.Last().TutorialEvent, MzTutorialEventType::Previous);
    EXPECT_EQ(Take(), (Lines{"next", "end s0", "run s1", "previous", "end s1", "run s0"}));

    auto& dispatcher = go.AddComponent<MzTutorialEventDispatcher>();
    dispatcher.EndTutorial();
    EXPECT_EQ(steps.Last().TutorialEvent, MzTutorialEventType::EndTutorial);
}

}  // namespace
