/*
 * Checks how a pointer press selects an object in front of the camera and how the button-up
 * releases it. MzClickToSelect reads the pointer input once a frame, picks by ray, layer mask and
 * tag, and publishes its results on an event bus where SelectionLog collects them. The same event
 * type also carries requests to the component, such as switching it on or off or changing its tag,
 * and these take effect at once, without a frame.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>
#include <vector>

#include "framework/register_event.h"
#include "platform/core/camera.h"
#include "platform/core/screen.h"
#include "platform/physics/box_collider.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "support/engine_fixture.h"
#include "toolkit/input/click_to_select.h"

namespace {

using Mazlo::Tools::Events::IMzEventListener;

// Records the selections and releases published on the bus.
class SelectionLog : public engine::Component, public IMzEventListener<MzClickToSelectEvent> {
  public:
    std::vector<std::pair<ClickToSelectEventType, engine::GameObject*>> events;

    void OnMzEvent(MzClickToSelectEvent e) override {
        // Requests travel on the bus as the same event type, so without this test a tag change
        // would show up in the log and upset the exact comparisons.
        if (e.EventType == ClickToSelectEventType::OnSelection ||
            e.EventType == ClickToSelectEventType::OnRelease)
            events.emplace_back(e.EventType, e.SelectedObject.Get());
    }

  protected:
    void OnEnable() override {
        // Every start needs the matching stop in OnDisable, or the bus would go on calling a
        // component that is no longer active.
        Mazlo::Tools::Events::MzEventStartListening<MzClickToSelectEvent>(this);
    }
    void OnDisable() override {
        Mazlo::Tools::Events::MzEventStopListening<MzClickToSelectEvent>(this);
    }
};

constexpr auto kSelection = ClickToSelectEventType::OnSelection;
constexpr auto kRelease = ClickToSelectEventType::OnRelease;

class ClickToSelectTest : public mztest::EngineTest {
  protected:
    void SetUp() override {
        auto& cam = harness.CreateObject("Main Camera");
        cam.Tag = "MainCamera";
        camera = &cam.AddComponent<engine::Camera>();
        select = &cam.AddComponent<MzClickToSelect>();
        log = &harness.CreateObject("Log").AddComponent<SelectionLog>();
        // A tile straight ahead (screen centre) and one to the right of it.
        tile = &AddBox("Tile", {0, 0, 10}, "Selectable");
        other = &AddBox("Wall", {3, 0, 10}, "Untagged");
        // Lets the components start and the colliders reach physics before the first press.
        harness.Frames(1);
    }

    engine::GameObject& AddBox(const char* name, glm::vec3 position, const char* tag) {
        auto& go = harness.CreateObject(name);
        go.Tag = tag;
        go.GetTransform().SetPosition(position);
        go.AddComponent<engine::BoxCollider>();
        return go;
    }

    glm::vec2 ScreenOf(const engine::GameObject& go) const {
        return glm::vec2(camera->WorldToScreenPoint(go.GetTransform().Position()));
    }
    // A point near a corner of the screen, well away from both boxes, which stand at and just
    // beside the centre.
    glm::vec2 EmptySpace() const { return {5.0f, 5.0f}; }

    engine::Camera* camera = nullptr;
    MzClickToSelect* select = nullptr;
    SelectionLog* log = nullptr;
    engine::GameObject* tile = nullptr;
    engine::GameObject* other = nullptr;
};

TEST_F(ClickToSelectTest, TapOnSelectableSelectsThenReleases) {
    harness.Press(ScreenOf(*tile));
    harness.Frames(1);
    // The object is held only between the press and the button-up, so it has to be read before the
    // release is sent.
    EXPECT_EQ(select->SelectedObject(), tile);
    harness.Release(ScreenOf(*tile));
    harness.Frames(1);
    EXPECT_EQ(select->SelectedObject(), nullptr);
    using Events = decltype(log->events);
    EXPECT_EQ(log->events, (Events{{kSelection, tile}, {kRelease, tile}}));
}

TEST_F(ClickToSelectTest, PressAndReleaseInOneFrameGiveBothEvents) {
    // No frame lies between down and up, yet the selection must still come first, so listeners
    // never get this release without its selection.
    harness.Tap(ScreenOf(*tile), 0);
    harness.Frames(1);
    using Events = decltype(log->events);
    EXPECT_EQ(log->events, (Events{{kSelection, tile}, {kRelease, tile}}));
    EXPECT_EQ(select->SelectedObject(), nullptr);
}

TEST_F(ClickToSelectTest, PressesThatSelectNothing) {
    struct Case {
        const char* what;
        bool onWall;
        bool tagFilter;
        engine::LayerMask layers;
        bool selects;
    };
    // The last two rows tap the same wall with the filter off and differ only in the mask. ~1u
    // clears bit 0 and keeps the other layers, so the refusal there is due to the layer alone.
    const Case cases[] = {
        {"empty space", false, true, engine::LayerMask::Everything(), false},
        {"another tag", true, true, engine::LayerMask::Everything(), false},
        {"another tag, filter off", true, false, engine::LayerMask::Everything(), true},
        {"layer outside the mask", true, false, engine::LayerMask(~1u), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log->events.clear();
        // Both settings are written in each round, so no row depends on the one before it.
        select->tagFilter = c.tagFilter;
        select->layersToHit = c.layers;
        harness.Tap(c.onWall ? ScreenOf(*other) : EmptySpace(), 1);
        // The tap spreads over more than one frame, so enough frames run for both the press and
        // the button-up to be handled.
        harness.Frames(3);
        if (c.selects) {
            ASSERT_EQ(log->events.size(), 2u);
            EXPECT_EQ(log->events[0].second, other);
        } else {
            EXPECT_TRUE(log->events.empty());
        }
        EXPECT_EQ(select->SelectedObject(), nullptr);
    }
}

TEST_F(ClickToSelectTest, TriggerCollidersCanBeSelected) {
    // A ray query may be set to pass through triggers; this one must not, as a selectable object
    // need not be solid.
    tile->GetComponent<engine::BoxCollider>()->isTrigger = true;
    harness.Frames(1);
    harness.Tap(ScreenOf(*tile), 1);
    harness.Frames(3);
    ASSERT_EQ(log->events.size(), 2u);
    EXPECT_EQ(log->events[0], std::make_pair(kSelection, tile));
}

TEST_F(ClickToSelectTest, DisabledPressIsHeldSilentlyAndReleasedAfterEnabling) {
    MzClickToSelectEvent::EnableClickToSelect(false);
    // The request is delivered during the call, so the flag can be checked without running a
    // frame.
    EXPECT_FALSE(select->isEnabled);
    harness.Press(ScreenOf(*tile));
    harness.Frames(1);
    EXPECT_TRUE(log->events.empty());
    // isEnabled silences the selection event but not the tracking: the press still makes the tile
    // the held object.
    EXPECT_EQ(select->SelectedObject(), tile);

    MzClickToSelectEvent::EnableClickToSelect(true);
    harness.Frames(2);
    EXPECT_TRUE(log->events.empty());  // enabling does not select what is already held

    harness.Release(ScreenOf(*tile));
    harness.Frames(1);
    using Events = decltype(log->events);
    // A release without a selection before it is possible, so listeners must not count on the two
    // coming in pairs.
    EXPECT_EQ(log->events, (Events{{kRelease, tile}}));
}

TEST_F(ClickToSelectTest, HeldObjectStaysHeldThroughPressesAndTagChanges) {
    // With the filter off the wall could be selected too, so only the tile already being held can
    // keep the second press from taking over.
    select->tagFilter = false;
    harness.Press(ScreenOf(*tile));
    harness.Frames(1);
    harness.Press(ScreenOf(*other));  // a second press while the tile is held
    harness.Frames(1);
    EXPECT_EQ(select->SelectedObject(), tile);

    select->tagFilter = true;
    MzClickToSelectEvent::ChangeTag("Untagged");
    EXPECT_EQ(select->tagToFilter, "Untagged");
    // The tag is checked at the press and not again while holding, so the tile stays held although
    // its own tag no longer matches.
    EXPECT_EQ(select->SelectedObject(), tile);
    harness.Release(ScreenOf(*tile));
    harness.Frames(1);
    using Events = decltype(log->events);
    EXPECT_EQ(log->events, (Events{{kSelection, tile}, {kRelease, tile}}));

    // The new tag applies to later presses: the tile is refused, the wall accepted.
    log->events.clear();
    harness.Tap(ScreenOf(*tile), 1);
    harness.Frames(3);
    EXPECT_TRUE(log->events.empty());
    harness.Tap(ScreenOf(*other), 1);
    harness.Frames(3);
    EXPECT_EQ(log->events, (Events{{kSelection, other}, {kRelease, other}}));
}

TEST_F(ClickToSelectTest, DisabledComponentIgnoresEventsAndPresses) {
    // Unlike isEnabled, this switches off the whole component: it leaves the bus, so requests do
    // not reach it, and it tracks no presses either.
    select->SetEnabled(false);
    MzClickToSelectEvent::ChangeTag("Other");
    // Still the tag it started with, which shows that the change was not stored.
    EXPECT_EQ(select->tagToFilter, "Selectable");
    harness.Tap(ScreenOf(*tile), 1);
    harness.Frames(3);
    EXPECT_TRUE(log->events.empty());
}

TEST_F(ClickToSelectTest, TapsOnTheUiDoNotReachTheWorld) {
    auto& canvas = harness.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    auto& panel = canvas.CreateChild("Panel");
    panel.AddComponent<engine::Image>();
    // Stretched from corner to corner of the canvas, so a tap anywhere on the screen meets the
    // panel first.
    panel.GetComponent<engine::Image>()->GetRectTransform().Set({0, 0}, {1, 1}, {0.5f, 0.5f},
                                                                {0, 0}, {0, 0});
    harness.Frames(1);
    harness.Tap(ScreenOf(*tile), 1);
    harness.Frames(3);
    EXPECT_TRUE(log->events.empty());
    EXPECT_EQ(select->SelectedObject(), nullptr);

    // The same tap succeeds once the panel is hidden, which proves that the panel was what blocked
    // it and not a tile out of reach.
    panel.SetActive(false);
    harness.Tap(ScreenOf(*tile), 1);
    harness.Frames(3);
    EXPECT_EQ(log->events.size(), 2u);
}

TEST_F(ClickToSelectTest, UnknownEventTypeIsOutOfRange) {
    MzClickToSelectEvent e;
    e.EventType = static_cast<ClickToSelectEventType>(7);
    // The event is handed straight to the component, so the bus plays no part in how the exception
    // travels.
    EXPECT_THROW(select->OnMzEvent(e), std::out_of_range);
}

}  // namespace
