#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/camera.h"
#include "platform/core/input.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "support/engine_fixture.h"
#include "toolkit/input/click_to_hold.h"
#include "toolkit/input/click_to_hold_event_dispatcher.h"
#include "toolkit/movement/movable_object.h"

namespace {

// What a merge unit does: follows the drag of its own object with its mover, and records it.
class DragFollower : public engine::Component {
  public:
    struct Call {
        std::string what;
        glm::vec3 point{0};
    };
    std::vector<Call> calls;

  protected:
    // The events are static and shared by all listeners, so they can outlive this component.
    // OnDisable therefore has to take back exactly what is added here, or a later drag would call
    // into a dead object.
    void OnEnable() override {
        MzClickToHold::onSelection.Add(this, &DragFollower::Selected);
        MzClickToHold::onUpdate.Add(this, &DragFollower::Dragged);
        MzClickToHold::onRelease.Add(this, &DragFollower::Released);
    }
    void OnDisable() override {
        MzClickToHold::onSelection.Remove(this, &DragFollower::Selected);
        MzClickToHold::onUpdate.Remove(this, &DragFollower::Dragged);
        MzClickToHold::onRelease.Remove(this, &DragFollower::Released);
    }

  private:
    // Each listener hears about every held object, so a drag of another one has to be sorted out
    // by address.
    bool Mine(engine::GameObject* go) const { return go == &GetGameObject(); }
    void Selected(engine::GameObject* go) {
        if (Mine(go)) calls.push_back({"select", {}});
    }
    void Dragged(engine::GameObject* go, glm::vec3 p) {
        if (!Mine(go)) return;
        calls.push_back({"update", p});
        // The point is recorded before the move, so calls holds what the gesture asked for and not
        // where the lagging mover ended up.
        GetGameObject().GetComponent<MzMovableObject>()->Move(p);
    }
    void Released(engine::GameObject* go, glm::vec3 p) {
        if (Mine(go)) calls.push_back({"release", p});
    }
};

std::vector<std::string> Names(const std::vector<DragFollower::Call>& calls) {
    std::vector<std::string> out;
    out.reserve(calls.size());
    for (const auto& c : calls) out.push_back(c.what);
    return out;
}

class ClickToHoldTest : public mztest::EngineTest {
  protected:
    void SetUp() override {
        auto& cam = harness.CreateObject("Main Camera");
        cam.Tag = "MainCamera";
        // From (0, 10, -10) a pitch of 45 degrees looks straight at the origin, which puts the
        // unit in the middle of the view.
        cam.GetTransform().SetPosition({0, 10, -10});
        cam.GetTransform().SetEulerAngles({45, 0, 0});
        camera = &cam.AddComponent<engine::Camera>();
        hold = &cam.AddComponent<MzClickToHold>();
        unit = &AddBox("Unit", {0, 0, 0}, "Draggable");
        unit->AddComponent<MzMovableObject>();
        follower = &unit->AddComponent<DragFollower>();
        wall = &AddBox("Wall", {4, 0, 0}, "Untagged");
        // Runs one frame so that the components are up and DragFollower is listening before a test
        // sends its first press.
        harness.Frames(1);
    }

    engine::GameObject& AddBox(const char* name, glm::vec3 position, const char* tag) {
        auto& go = harness.CreateObject(name);
        go.Tag = tag;
        go.GetTransform().SetPosition(position);
        go.AddComponent<engine::BoxCollider>();
        // Passes the position just set on to physics at once, so that a pick ray meets the box
        // where it now stands.
        engine::Physics::SyncTransforms();
        return go;
    }

    // Drops the depth in z; tests that need it call WorldToScreenPoint themselves.
    glm::vec2 ScreenOf(glm::vec3 world) const {
        return glm::vec2(camera->WorldToScreenPoint(world));
    }
    // The pointer moves (no press or release) at the start of the next frame.
    void MovePointer(glm::vec2 screen) {
        engine::InputEvent e;
        e.kind = engine::InputEvent::Kind::PointerMove;
        e.position = screen;
        engine::Input::Push(e);
    }

    engine::Camera* camera = nullptr;
    MzClickToHold* hold = nullptr;
    engine::GameObject* unit = nullptr;
    engine::GameObject* wall = nullptr;
    DragFollower* follower = nullptr;
};

TEST_F(ClickToHoldTest, DragFromPressThroughMovesToRelease) {
    // The z of a screen point is its depth from the camera. The camera is only pitched, so a drag
    // along x leaves the unit's depth as it was at the press.
    const float depth = camera->WorldToScreenPoint({0, 0, 0}).z;
    harness.Press(ScreenOf({0, 0, 0}));
    harness.Frames(1);
    EXPECT_EQ(hold->SelectedObject(), unit);
    EXPECT_FALSE(engine::Input::CursorVisible());

    // The pointer sweeps right; the unit follows in the plane of its depth, one step a frame.
    for (int i = 1; i <= 20; ++i) {
        // The target goes from x = 0.1 to x = 2.0 in twenty steps, ending where the button is
        // released.
        MovePointer(ScreenOf({0.1f * static_cast<float>(i), 0, 0}));
        harness.Frames(1);
    }
    const glm::vec3 lastPoint = follower->calls.back().point;
    EXPECT_NEAR(camera->WorldToScreenPoint(lastPoint).z, depth, 1e-3f);
    const glm::vec3 at = unit->GetTransform().Position();
    EXPECT_GT(at.x, 1.0f);
    // The mover covers only part of the remaining way in each frame, so the unit must have moved
    // but still trail the pointer.
    EXPECT_LT(at.x, lastPoint.x);
    EXPECT_FLOAT_EQ(at.y, 0.0f);  // the mover keeps its height whatever the point's

    harness.Release(ScreenOf({2, 0, 0}));
    // The first frame handles the release; the second would show a stray update or release in the
    // counts below.
    harness.Frames(2);
    EXPECT_EQ(hold->SelectedObject(), nullptr);
    EXPECT_TRUE(engine::Input::CursorVisible());

    const auto names = Names(follower->calls);
    ASSERT_EQ(names.size(), 23u);  // the press frame, 20 moves, the release
    EXPECT_EQ(names.front(), "select");
    EXPECT_EQ(names.back(), "release");
    // One update comes in the press frame itself and twenty from the moves; with one select and
    // one release that makes 23 calls.
    EXPECT_EQ(std::count(names.begin(), names.end(), "update"), 21);
    // The drop point is where the pointer is, at the unit's depth now.
    const glm::vec3 drop = follower->calls.back().point;
    // Compared on screen, since the pointer fixes only two coordinates and the depth comes from
    // the unit.
    EXPECT_NEAR(glm::distance(glm::vec2(camera->WorldToScreenPoint(drop)), ScreenOf({2, 0, 0})),
                0.0f, 0.05f);
}

TEST_F(ClickToHoldTest, PressesThatPickNothingUp) {
    auto& canvas = harness.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    auto& panel = canvas.CreateChild("Panel");
    panel.AddComponent<engine::Image>().GetRectTransform().Set({0, 0}, {0.02f, 0.02f}, {0.5f, 0.5f},
                                                               {0, 0}, {0, 0});
    panel.SetActive(false);
    struct Case {
        const char* what;
        glm::vec2 screen;
        bool tagFilter;
        bool overUi;
        engine::GameObject* picked;
    };
    const Case cases[] = {
        {"empty space", {3, 3}, true, false, nullptr},
        {"untagged object", ScreenOf({4, 0, 0}), true, false, nullptr},
        {"untagged object, no filter", ScreenOf({4, 0, 0}), false, false, wall},
        {"under a panel", {2, 2}, true, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        follower->calls.clear();
        hold->tagFilter = c.tagFilter;
        if (c.overUi) {
            // The panel sits over the unit.
            panel.SetActive(true);
            panel.GetComponent<engine::Image>()->GetRectTransform().Set(
                {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        }
        harness.Press(c.overUi ? ScreenOf({0, 0, 0}) : c.screen);
        harness.Frames(1);
        EXPECT_EQ(hold->SelectedObject(), c.picked);
        EXPECT_EQ(engine::Input::CursorVisible(), c.picked == nullptr);
        harness.Release(c.screen);
        harness.Frames(1);
        EXPECT_TRUE(follower->calls.empty());
        panel.SetActive(false);
    }
}

TEST_F(ClickToHoldTest, PressAndReleaseInOneFrameSkipTheUpdate) {
    // The 0 puts no frame between down and up, so both arrive together and no frame is left in
    // which the object is being dragged.
    harness.Tap(ScreenOf({0, 0, 0}), 0);
    harness.Frames(1);
    EXPECT_EQ(Names(follower->calls), (std::vector<std::string>{"select", "release"}));
    EXPECT_TRUE(engine::Input::CursorVisible());
}

TEST_F(ClickToHoldTest, SecondPressWhileHoldingKeepsTheHeldObject) {
    // With the filter on, the wall's tag alone would refuse the second press and the test would
    // prove nothing about holding.
    hold->tagFilter = false;
    harness.Press(ScreenOf({0, 0, 0}));
    harness.Frames(1);
    harness.Press(ScreenOf({4, 0, 0}));
    harness.Frames(1);
    EXPECT_EQ(hold->SelectedObject(), unit);
}

TEST_F(ClickToHoldTest, SwitchedOffMidDragFreezesUntilSwitchedOn) {
    auto& dispatcher = harness.CreateObject("Buttons").AddComponent<MzClickToHoldEventDispatcher>();
    harness.Press(ScreenOf({0, 0, 0}));
    harness.Frames(1);
    dispatcher.Disable();
    dispatcher.ChangeTag("Unit");  // changes the tag, leaves the gesture off
    EXPECT_FALSE(hold->isEnabled);
    EXPECT_EQ(hold->tagToFilter, "Unit");
    follower->calls.clear();
    // This button-up comes while the gesture is off and is lost, so the unit remains held and the
    // cursor hidden although no button is down.
    harness.Release(ScreenOf({1, 0, 0}));
    harness.Frames(3);
    EXPECT_TRUE(follower->calls.empty());
    EXPECT_EQ(hold->SelectedObject(), unit);
    EXPECT_FALSE(engine::Input::CursorVisible());

    // Switched on again, the drag goes on; the next button-up drops it.
    EXPECT_TRUE(dispatcher.CallOperation("Enable"));
    harness.Frames(1);
    EXPECT_EQ(Names(follower->calls), (std::vector<std::string>{"update"}));
    // The earlier release was missed and will not come again, so a new press is needed to produce
    // another button-up. That press does not pick anew, as the unit is still held.
    harness.Press(ScreenOf({1, 0, 0}));
    harness.Release(ScreenOf({1, 0, 0}), 1);
    harness.Frames(2);
    EXPECT_EQ(follower->calls.back().what, "release");
    EXPECT_TRUE(engine::Input::CursorVisible());
}

TEST_F(ClickToHoldTest, HeldObjectDestroyedEndsTheDrag) {
    harness.Press(ScreenOf({0, 0, 0}));
    harness.Frames(1);
    // No button-up follows, so the gesture has to notice by itself that its object is gone;
    // otherwise the cursor would stay hidden.
    engine::Destroy(*unit);
    harness.Frames(2);
    EXPECT_EQ(hold->SelectedObject(), nullptr);
    EXPECT_TRUE(engine::Input::CursorVisible());
}

TEST_F(ClickToHoldTest, UnknownEventTypeIsOutOfRange) {
    MzClickToHoldEvent e;
    e.eventType = static_cast<ClickToHoldEventType>(3);
    // Called directly with a value that has no handling, which must raise an error and not be
    // passed over in silence.
    EXPECT_THROW(hold->OnMzEvent(e), std::out_of_range);
}

TEST(MovableObjectTest, StepsAndContinuousMovement) {
    mztest::EngineHarness h;  // 1/60 s a frame
    auto& go = h.CreateObject("Unit");
    go.GetTransform().SetPosition({0, 1, 0});
    auto& mover = go.AddComponent<MzMovableObject>();
    // A speed of 6 times 1/60 s gives 0.1.
    mover.lerpSpeed = 6;  // a tenth of the way a frame
    h.Frames(1);

    mover.Move({10, 50, 0});
    // The step is taken inside Move, with no frame in between: a tenth of the way from 0 to 10 is
    // 1. The target height of 50 is ignored.
    EXPECT_NEAR(go.GetTransform().Position().x, 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(go.GetTransform().Position().y, 1.0f);

    mover.Move({10, 0, 0}, true);
    h.Frames(30);
    // Each frame leaves 0.9 of the gap, so after 30 frames the 9 units left shrink to about 0.38
    // and x is near 9.6, close to the target but not on it.
    EXPECT_GT(go.GetTransform().Position().x, 9.5f);
    EXPECT_TRUE(mover.TargetedMovement());
    const float reached = go.GetTransform().Position().x;
    // Aiming at the place already reached makes the step itself zero long, so any later change in
    // x could come only from a continuous move still running.
    mover.Move({reached, 0, 0});  // a plain move stops the continuous one
    h.Frames(5);
    EXPECT_FALSE(mover.TargetedMovement());
    EXPECT_FLOAT_EQ(go.GetTransform().Position().x, reached);

    mover.lerp = false;
    mover.Move({reached, 0, 10}, true);  // one step only
    EXPECT_FALSE(mover.TargetedMovement());
    h.Frames(5);
    // A tenth of the way from 0 to 10, and the five frames add nothing: with lerp off, the
    // continuous flag has no effect.
    EXPECT_NEAR(go.GetTransform().Position().z, 1.0f, 1e-4f);
}

}  // namespace
