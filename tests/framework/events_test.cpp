/*
 * Checks what the static trigger functions publish and what the trace records of it. A trigger
 * fills in fields of an instance shared by its payload type and publishes that, so a field it does
 * not set keeps the value of an earlier call. The first tests read payloads back through a
 * listener that keeps the last one; the later ones switch the trace on, publish, and compare the
 * JSON lines that were written. Because the shared instances outlive a test, the order of
 * publishes matters, and values set in one test can show in the next.
 */
#include "framework/events.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/register_event.h"
#include "platform/core/engine.h"
#include "platform/core/trace.h"

using namespace Mazlo::Tools::Events;
using Json = nlohmann::ordered_json;

namespace {

// Keeps the last payload of type P it heard.
template <class P>
struct Last : IMzEventListener<P> {
    // Subscribes for exactly the lifetime of the object, so a test ends the subscription by
    // closing a scope, even when an ASSERT returns early.
    Last() { MzEventStartListening<P>(this); }
    ~Last() override { MzEventStopListening<P>(this); }
    void OnMzEvent(P e) override {
        // A copy, so it can be read after the publish has returned; payload stays empty until the
        // first event arrives.
        payload = e;
        ++count;
    }
    std::optional<P> payload;
    int count = 0;
};

// Runs `publish` with the trace on and returns the trace lines it wrote.
std::vector<Json> TraceOf(const std::function<void()>& publish) {
    // The process id keeps test processes that run at the same time from writing to one file.
    const auto path =
        std::filesystem::temp_directory_path() / ("mz_events_trace_" + std::to_string(::getpid()));
    // EXPECT rather than ASSERT, because fatal assertions can only be used in functions that
    // return void.
    EXPECT_TRUE(engine::Trace::Open(path.string()));
    publish();
    // Closed before reading, so that the whole trace is in the file.
    engine::Trace::Close();
    std::vector<Json> lines;
    std::ifstream in(path);
    // Each line is a JSON document of its own; parse throws on a malformed one, which fails the
    // test.
    for (std::string line; std::getline(in, line);) lines.push_back(Json::parse(line));
    std::filesystem::remove(path);
    return lines;
}

class EventsTest : public ::testing::Test {
  protected:
    engine::Engine eng;
};

}  // namespace

TEST_F(EventsTest, FieldsATriggerDoesNotNameKeepThePreviousValues) {
    auto& ball = eng.ActiveScene().CreateObject("Ball");
    {
        Last<MzClickToSelectEvent> last;
        // Three calls set one value each; the payload of the last one must carry all three.
        MzClickToSelectEvent::EnableClickToSelect(true);
        MzClickToSelectEvent::ChangeTag("Selectable");
        MzClickToSelectEvent::OnSelection(&ball);
        ASSERT_TRUE(last.payload);
        EXPECT_EQ(last.payload->EventType, ClickToSelectEventType::OnSelection);
        EXPECT_EQ(last.payload->SelectedObject.Get(), &ball);
        EXPECT_EQ(last.payload->Tag, "Selectable");
        EXPECT_TRUE(last.payload->Enable);
        // Leave the shared instance as a fresh run has it.
        MzClickToSelectEvent::EnableClickToSelect(false);
        MzClickToSelectEvent::ChangeTag("");
    }
    {
        Last<MzGlobalTimeManagerEvent> last;
        MzGlobalTimeManagerEvent::DoSlowMotion(2);
        MzGlobalTimeManagerEvent::DoRealTime();
        EXPECT_EQ(last.payload->Event, GlobalTimeEvents::DoRealTime);
        // Real time writes its own zero over the 2 from slow motion, so here nothing is kept.
        EXPECT_EQ(last.payload->NormalizeTime, 0);
        MzGlobalTimeManagerEvent::DoFastMotion(0.5f);
        EXPECT_EQ(last.payload->NormalizeTime, 0.5f);
    }
    {
        Last<TicTacToeMatchManagerEvent> last;
        TicTacToeMatchManagerEvent::OnSetTurn(MatchAgents::Opponent);
        TicTacToeMatchManagerEvent::SwitchTurn();
        EXPECT_EQ(last.payload->Event, TicTacToeMatchManagerEvents::SwitchTurn);
        // SwitchTurn takes no agent, so the one given to OnSetTurn is still there.
        EXPECT_EQ(last.payload->Agent, MatchAgents::Opponent);
    }
    {
        Last<MzMergerSpawnPointsEvent> last;
        MzMergerSpawnPointsEvent::UpdatePoints();
        // The payload has no fields to look at, so the number of deliveries is checked instead.
        EXPECT_EQ(last.count, 1);
    }
}

TEST_F(EventsTest, PayloadsNobodyHandlesArePublishedWithoutEffect) {
    Last<SpawnableObjectEvent<float>> floats;
    MzGameSpecificEvents::GameEvents::Trigger(MzConstants::Enums::GameEvents::Pause);
    SpawnableObjectEvent<int>::Trigger(3);
    // The int and float forms are separate payload types, so the int publish does not reach this
    // listener.
    EXPECT_EQ(floats.count, 0);
    SpawnableObjectEvent<float>::Trigger(1.5f);
    EXPECT_EQ(floats.payload->DataToTransfer, 1.5f);
}

// One trace line per publish: the payload's type and its fields by name, enumerations by member
// name, object references as name and instance id. Covers every trigger operation's fields.
TEST_F(EventsTest, EveryTriggerIsTracedWithTheFieldsOfTheSharedInstance) {
    auto& ball = eng.ActiveScene().CreateObject("Ball");
    auto& target = eng.ActiveScene().CreateObject("Target");
    auto& tile = eng.ActiveScene().CreateObject("Tile");
    const int b = ball.InstanceId(), t = target.InstanceId(), k = tile.InstanceId();
    // Expected form of an object reference; a transform is written the same way, with the name and
    // id of the object it belongs to.
    auto obj = [](const char* name, int id) { return Json{{"name", name}, {"id", id}}; };
    // The expected fields are built with the table, before any row publishes, so they can only
    // depend on the ids and literals, not on the payload state.
    struct Row {
        std::function<void()> publish;
        const char* type;
        Json fields;
    };
    // The rows run from top to bottom against shared instances, so the order is part of the
    // expected values. CheckSubmitButtonInteraction still shows the user saved by the row before
    // it, and ResetVelocity shows the target and time from LaunchProjectile and the kinematic flag
    // from SetKinematic. Moving or inserting a row can change the fields expected of later rows
    // with the same payload type.
    const std::vector<Row> rows = {
        {[] { MzLevelStateEvent::Trigger(MzLevelState::Progress); },
         "MzLevelStateEvent",
         {{"State", "Progress"}}},
        {[] { MzPointsEvent::UpdatePoints(25); }, "MzPointsEvent", {{"Points", 25}}},
        {[] { MzLoadingEvent::UpdateProgress(0.5f); }, "MzLoadingEvent", {{"Progress", 0.5}}},
        {[] { MzGameEvent::Trigger("Open"); },
         "Mazlo::Tools::Events::MzGameEvent",
         {{"EventName", "Open"}}},
        {[] { MzGlobalTimeManagerEvent::DoSlowMotion(2); },
         "MzGlobalTimeManagerEvent",
         {{"Event", "DoSlowMotion"}, {"NormalizeTime", 2.0}}},
        {[] { MzGlobalTimeManagerEvent::StopTime(); },
         "MzGlobalTimeManagerEvent",
         {{"Event", "StopTime"}, {"NormalizeTime", 0.0}}},
        {[] {
             MzGameSpecificEvents::GameEvents::Trigger(MzConstants::Enums::GameEvents::LevelFailed);
         },
         "MzGameSpecificEvents::GameEvents",
         {{"gameEvents", "LevelFailed"}}},
        {[] { SpawnableObjectEvent<int>::Trigger(7); },
         "SpawnableObjectEvent<int>",
         {{"DataToTransfer", 7}}},
        {[] { MzTutorialEvent::StartTutorial(); },
         "MzTutorialEvent",
         {{"TutorialEvent", "StartTutorial"}}},
        {[] { MzTutorialEvent::Next(); }, "MzTutorialEvent", {{"TutorialEvent", "Next"}}},
        {[] { MzTutorialEvent::Previous(); }, "MzTutorialEvent", {{"TutorialEvent", "Previous"}}},
        {[] { MzTutorialEvent::Trigger(MzTutorialEventType::EndTutorial); },
         "MzTutorialEvent",
         {{"TutorialEvent", "EndTutorial"}}},
        {[] {
             MzHitTextEvent::Trigger("+10", {1, 2, 3});
         },
         "MzHitTextEvent",
         {{"Pos", {1.0, 2.0, 3.0}}, {"Text", "+10"}}},
        {[] { MzGenderSelectionEvent::SelectGender(Gender::Female); },
         "MzGenderSelectionEvent",
         {{"SelectedGender", "Female"}}},
        {[] { MzUserDataEvent::SaveData(MzUserDataStr("Mia", Gender::Female, 42)); },
         "MzUserDataEvent",
         {{"Event", "SaveData"},
          {"UserData", {{"Name", "Mia"}, {"Gender", "Female"}, {"TimeCreated", 42}}}}},
        {[] { MzUserDataEvent::CheckSubmitButtonInteraction(); },
         "MzUserDataEvent",
         {{"Event", "CheckSubmitButtonInteraction"},
          {"UserData", {{"Name", "Mia"}, {"Gender", "Female"}, {"TimeCreated", 42}}}}},
        {[] { MzClickToSelectEvent::EnableClickToSelect(false); },
         "MzClickToSelectEvent",
         {{"EventType", "EnableDisable"},
          {"Enable", false},
          {"Tag", ""},
          {"SelectedObject", nullptr}}},
        {[] { MzClickToSelectEvent::ChangeTag("Selectable"); },
         "MzClickToSelectEvent",
         {{"EventType", "ChangeTag"},
          {"Enable", false},
          {"Tag", "Selectable"},
          {"SelectedObject", nullptr}}},
        {[&] { MzClickToSelectEvent::OnRelease(&ball); },
         "MzClickToSelectEvent",
         {{"EventType", "OnRelease"},
          {"Enable", false},
          {"Tag", "Selectable"},
          {"SelectedObject", obj("Ball", b)}}},
        {[] { MzClickToHoldEvent::EnableClickToHold(true); },
         "MzClickToHoldEvent",
         {{"eventType", "EnableDisable"}, {"Enable", true}, {"tag", ""}}},
        {[] { MzClickToHoldEvent::ChangeTag("Draggable"); },
         "MzClickToHoldEvent",
         {{"eventType", "ChangeTag"}, {"Enable", true}, {"tag", "Draggable"}}},
        {[] {
             // The float and int forms each have their own shared instance: the force set here
             // does not appear in the int rows below, where it is still zero.
             MzRigidBodyEvent<float>::AddForce({0, 1, 0}, engine::ForceMode::Acceleration);
         },
         "MzRigidBodyEvent<float>",
         {{"Event", "AddForce"},
          {"Force", {0.0, 1.0, 0.0}},
          {"ForceMode", "Acceleration"},
          {"IsKinematic", false},
          {"TargetTransform", nullptr},
          {"ReachTime", 0.0}}},
        {[&] { MzRigidBodyEvent<int>::LaunchProjectile(&target.GetTransform(), 0.7f); },
         "MzRigidBodyEvent<int>",
         {{"Event", "LaunchProjectile"},
          {"Force", {0.0, 0.0, 0.0}},
          {"ForceMode", "Force"},
          {"IsKinematic", false},
          {"TargetTransform", obj("Target", t)},
          {"ReachTime", 0.699999988079071}}},
        {[] { MzRigidBodyEvent<int>::SetKinematic(true); },
         "MzRigidBodyEvent<int>",
         {{"Event", "SetKinematic"},
          {"Force", {0.0, 0.0, 0.0}},
          {"ForceMode", "Force"},
          {"IsKinematic", true},
          {"TargetTransform", obj("Target", t)},
          {"ReachTime", 0.699999988079071}}},
        {[] { MzRigidBodyEvent<int>::ResetVelocity(); },
         "MzRigidBodyEvent<int>",
         {{"Event", "ResetVelocity"},
          {"Force", {0.0, 0.0, 0.0}},
          {"ForceMode", "Force"},
          {"IsKinematic", true},
          {"TargetTransform", obj("Target", t)},
          {"ReachTime", 0.699999988079071}}},
        {[&] {
             // The same tile is passed twice, and both entries must appear: control points are a
             // plain list without merging of duplicates. The start is the transform of Ball
             // itself, so obj and startingPoint come out equal. The Stop row after this one
             // replaces only obj and eventType.
             BezierCurveEvent::Setup(&ball, &ball.GetTransform(), &target.GetTransform(),
                                     {&tile.GetTransform(), &tile.GetTransform()});
         },
         "BezierCurveEvent",
         {{"obj", obj("Ball", b)},
          {"eventType", "Setup"},
          {"startingPoint", obj("Ball", b)},
          {"endingPoint", obj("Target", t)},
          {"controlPoints", {obj("Tile", k), obj("Tile", k)}}}},
        {[&] { BezierCurveEvent::Stop(&target); },
         "BezierCurveEvent",
         {{"obj", obj("Target", t)},
          {"eventType", "Stop"},
          {"startingPoint", obj("Ball", b)},
          {"endingPoint", obj("Target", t)},
          {"controlPoints", {obj("Tile", k), obj("Tile", k)}}}},
        {[&] { ColliderHandlerEvent::Trigger(&ball, ColliderHandlerEventType::DisableTrigger); },
         "ColliderHandlerEvent",
         {{"obj", obj("Ball", b)}, {"eventType", "DisableTrigger"}}},
        {[] {
             TilesBaseEvent::Trigger(BaseId(1, BaseType::Enemy),
                                     TilesBaseEventTypes::SpawnBaseObject);
         },
         "TilesBaseEvent",
         {{"baseId", {{"baseId", 1}, {"baseType", "Enemy"}}}, {"baseEvent", "SpawnBaseObject"}}},
        {[] { MzMergerButtonsHandlerEvent::CheckAllButtons(); },
         "MzMergerButtonsHandlerEvent",
         {{"ActionType", "CheckAllButtons"}}},
        {[] { MzMergerButtonsHandlerEvent::CheckFightButton(); },
         "MzMergerButtonsHandlerEvent",
         {{"ActionType", "CheckFightButton"}}},
        {[] { MzMergerButtonsHandlerEvent::CheckSpawnButton(); },
         "MzMergerButtonsHandlerEvent",
         {{"ActionType", "CheckSpawnButton"}}},
        {[] { MzMergerSpawnPointsEvent::UpdatePoints(); }, "MzMergerSpawnPointsEvent",
         Json::object()},
        {[] {
             MzGameSpecificEvents::MzMergerSpecificEvents::Trigger(
                 MzMergerConstants::Enums::MergerSpecificEvents::SpawnMergeableObject);
         },
         "MzGameSpecificEvents::MzMergerSpecificEvents",
         {{"vexloEvents", "SpawnMergeableObject"}}},
        {[] { TicTacToeMatchManagerEvent::OnSetTurn(MatchAgents::Opponent); },
         "TicTacToeMatchManagerEvent",
         {{"Event", "OnSetTurn"}, {"Agent", "Opponent"}}},
        {[] { TicTacToeKickTriggerEvent::KickTrigger(); },
         "TicTacToeKickTriggerEvent",
         {{"Event", "OnKickTrigger"}}},
        {[] { TicTacToePlayerEvent::KickToTarget(1.5f); },
         "TicTacToePlayerEvent",
         {{"Event", "KickToTarget"}, {"timePassedInDecision", 1.5}}},
        {[] { TicTacToeOpponentEvent::KickToTarget(0.25f); },
         "TicTacToeOpponentEvent",
         {{"Event", "KickToTarget"}, {"delay", 0.25}}},
        {[] {
             TicTacToeBallEvent::SetPosition({0, 0, -4});
         },
         "TicTacToeBallEvent",
         {{"Event", "SetPosition"}, {"pos", {0.0, 0.0, -4.0}}}},
        {[&] { TicTacToeTileSelectionEvent::Trigger(k, TicTacToeTileSelectionEvents::Deselect); },
         "TicTacToeTileSelectionEvent",
         {{"InstanceId", k}, {"Event", "Deselect"}}},
        {[&] {
             TicTacToeLineManagerEvent::AssignLineSeq({&tile.GetTransform(), &ball.GetTransform()});
         },
         "TicTacToeLineManagerEvent",
         {{"Event", "AssignLineSeq"}, {"lineSeq", {obj("Tile", k), obj("Ball", b)}}}},
        {[] { TicTacToeMatSwitcherEvent::SwitchToOpponentMaterial(); },
         "TicTacToeMatSwitcherEvent",
         {{"Event", "SwitchToOpponentMat"}}},
        {[] { TicTacToeMatSwitcherEvent::SwitchToPlayerMaterial(); },
         "TicTacToeMatSwitcherEvent",
         {{"Event", "SwitchToPlayerMat"}}},
    };
    // One step brings the frame number to 1, the value expected of each line below, as all rows
    // publish without another step.
    eng.Step();
    const auto lines = TraceOf([&] {
        for (auto& row : rows) row.publish();
    });
    // Stops here on a mismatch, since the loop indexes both lists with the same i.
    ASSERT_EQ(lines.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].type);
        EXPECT_EQ(lines[i]["type"], rows[i].type);
        // Json is the ordered variant, so the order of the keys counts as well as their values.
        // ReachTime is expected as 0.699999988079071 because 0.7f has no exact binary form and
        // shows its error once widened to double.
        EXPECT_EQ(lines[i]["fields"], rows[i].fields);
        EXPECT_EQ(lines[i]["frame"], 1);
        EXPECT_TRUE(lines[i].contains("time") && lines[i].contains("realTime"));
    }
}

TEST_F(EventsTest, TraceWritesNestedPublishesInOrderAndDestroyedObjectsAsNull) {
    // Publishes a second event from inside the delivery of the first. Its line comes second, so
    // the trace records a publish before its listeners run.
    struct Relay : IMzEventListener<MzLevelStateEvent> {
        void OnMzEvent(MzLevelStateEvent) override { MzPointsEvent::UpdatePoints(1); }
    } relay;
    MzEventStartListening<MzLevelStateEvent>(&relay);
    auto& ball = eng.ActiveScene().CreateObject("Ball");
    // Published before the trace is opened, so it writes no line; it only leaves the ball in the
    // shared instance.
    MzClickToSelectEvent::OnSelection(&ball);
    engine::Destroy(ball);
    eng.Step();

    const auto lines = TraceOf([] {
        MzLevelStateEvent::Trigger(MzLevelState::End);
        // Sets only the tag, so the reference to the destroyed ball is published with it and has
        // to come out as null.
        MzClickToSelectEvent::ChangeTag("Football");
    });
    // Unsubscribed before the checks: a failing ASSERT_EQ returns at once and would leave the
    // manager with a pointer to a dead local.
    MzEventStopListening<MzLevelStateEvent>(&relay);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["type"], "MzLevelStateEvent");
    EXPECT_EQ(lines[1]["type"], "MzPointsEvent");
    EXPECT_EQ(lines[2]["fields"]["SelectedObject"], nullptr);
}
