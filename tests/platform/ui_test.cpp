// UI widgets on a screen-space canvas: pointer dispatch to buttons (listeners, greyed out,
// inactive, topmost), the canvas scaled into windows of other shapes, input fields, sliders,
// images and groups in the draw list, scroll views and rectangle layout.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/screen.h"
#include "platform/render/render_system.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/slider.h"
#include "platform/ui/sprites.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_tweens.h"
#include "platform/ui/vertical_layout_group.h"
#include "support/engine_fixture.h"
#include "support/journal.h"
#include "support/recorder.h"

namespace {

using engine::Button;
using engine::Canvas;
using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::UiQuad;

// Counting instead of setting a flag lets the tests tell one click from a click delivered twice.
// Listeners keep the address of a Clicks object, so it has to stay put and outlive the input
// frames that may call it.
struct Clicks {
    int count = 0;
    void Hit() { ++count; }
};

// A canvas on the default 540 x 960 window (half the reference size) and helpers that place
// widgets on it in canvas units.
class UiTest : public mztest::EngineTest {
  protected:
    // The harness from the base class creates the canvas object and the canvas is added to it, so
    // each test starts with an empty canvas of 1080 x 1920 units shown at scale 0.5.
    UiTest()
        : canvasObject(harness.CreateObject("Canvas")),
          canvas(canvasObject.AddComponent<Canvas>()) {}

    // The one anchor serves as lower anchor, upper anchor and pivot, so pos is the offset from a
    // point of the parent to the same point of the widget. With anchor {1, 0} and pos {-40, 40}
    // the widget's bottom-right corner sits 40 units in from the parent's bottom-right corner.
    // With {0.5, 0.5} pos moves the centre.
    RectTransform& Place(GameObject& parent, const std::string& name, glm::vec2 anchor,
                         glm::vec2 pos, glm::vec2 size) {
        RectTransform& rt = RectTransform::CreateChild(parent, name);
        rt.Set(anchor, anchor, anchor, pos, size);
        return rt;
    }
    // A button is hit through the graphic on its object, so the Image is part of what makes it
    // clickable: the ImageTakesNoPointer case shows that presses are lost once that image stops
    // taking them.
    Button& AddButton(GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 pos,
                      glm::vec2 size) {
        GameObject& go = Place(parent, name, anchor, pos, size).GetGameObject();
        go.AddComponent<Image>();
        return go.AddComponent<Button>();
    }
    engine::RenderSystem& Render() {
        return engine::Engine::Current().GetSystem<engine::RenderSystem>();
    }
    // The list holds what the latest frame drew, so a test has to run at least one frame after a
    // change before reading it. Quads come in drawing order, with parents ahead of children, which
    // is why tests can address them by index.
    const std::vector<UiQuad>& Quads() { return Render().Frame().ui.Quads(); }
    // Quads drawn with `texture` (null: plain colour).
    std::vector<UiQuad> QuadsWith(const engine::Texture* texture) {
        // Returns copies, so the result stays valid after further frames, unlike a reference taken
        // from Quads().
        std::vector<UiQuad> out;
        for (const UiQuad& q : Quads())
            if (q.texture == texture) out.push_back(q);
        return out;
    }
    // Screen point of a canvas point (canvas units from the bottom-left corner) on this window.
    glm::vec2 Screen(glm::vec2 canvasPoint) { return canvas.CanvasToScreen(canvasPoint); }

    // Must stay declared before canvas: members are initialised in declaration order, and canvas
    // is obtained by adding a component to this object.
    GameObject& canvasObject;
    Canvas& canvas;
};

// ---------------------------------------------------------------------------------------------
// Buttons

struct PressCase {
    // Becomes the suffix of the test name, so it must be unique within the suite and made of
    // letters and digits, as the test framework requires.
    const char* name;
    // Runs once the button exists and has its listener, and before the press. It receives the
    // button and the canvas object, which is the button's parent, so a case can change either.
    std::function<void(Button&, GameObject& canvas)> setup;
    glm::vec2 pressAt, releaseAt;  // canvas points
    int clicks;
};

// Each case gets its own fixture, and so its own canvas and button; a setup that disables
// something cannot leak into the next case.
class ButtonPressTest : public UiTest, public ::testing::WithParamInterface<PressCase> {};

// A click needs a press and a release that both land on an enabled, reachable button. Each case
// varies the path of the pointer or one property of the objects and compares the exact count.
TEST_P(ButtonPressTest, ReachesTheListenersOnceOrNotAtAll) {
    const PressCase& c = GetParam();
    // A 300 x 200 button in the middle of the canvas: x 390..690, y 860..1060.
    Button& button = AddButton(canvasObject, "Button", {0.5f, 0.5f}, {0, 0}, {300, 200});
    Clicks clicks;
    button.onClick.Add(&clicks, &Clicks::Hit);
    // Setup comes after the listener is added, so a count of zero means the press was not
    // delivered, not that nobody was listening.
    c.setup(button, canvasObject);
    harness.Press(Screen(c.pressAt));
    // The second argument delays the event by that many frames. The release is due two frames
    // after the press, and the six frames run below cover both with some to spare for a late or
    // repeated click.
    harness.Release(Screen(c.releaseAt), 2);
    harness.Frames(6);
    EXPECT_EQ(clicks.count, c.clicks);
}

// Canvas points: the first is the centre of the button, or pixel (270, 480). The second is 10
// units inside its right and lower edges at 690 and 860. The third is 240 units above its upper
// edge at 1060.
const glm::vec2 kInside{540, 960}, kInsideEdge{680, 870}, kOutside{540, 1300};
// A real function that does nothing is needed here, since calling an empty std::function throws.
const auto kAsBuilt = [](Button&, GameObject&) {};

// The first four cases leave the button as built and vary where the pointer goes down and up. The
// others keep both points at the centre and change one thing about the button, its parent or what
// lies over it.
INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonPressTest,
    ::testing::Values(
        PressCase{"Plain", kAsBuilt, kInside, kInside, 1},
        PressCase{"ReleasedElsewhereOnIt", kAsBuilt, kInside, kInsideEdge, 1},
        PressCase{"ReleasedOffIt", kAsBuilt, kInside, kOutside, 0},
        PressCase{"PressedOffIt", kAsBuilt, kOutside, kInside, 0},
        PressCase{"GreyedOut", [](Button& b, GameObject&) { b.SetInteractable(false); }, kInside,
                  kInside, 0},
        PressCase{"ObjectInactive",
                  [](Button& b, GameObject&) { b.GetGameObject().SetActive(false); }, kInside,
                  kInside, 0},
        PressCase{"ParentInactive", [](Button&, GameObject& c) { c.SetActive(false); }, kInside,
                  kInside, 0},
        PressCase{"ComponentDisabled", [](Button& b, GameObject&) { b.SetEnabled(false); }, kInside,
                  kInside, 0},
        PressCase{"GroupNotInteractable",
                  [](Button&, GameObject& c) {
                      // The group sits on the canvas object, not on the button, so this also
                      // checks that the setting reaches down to children.
                      c.AddComponent<engine::CanvasGroup>().interactable = false;
                  },
                  kInside, kInside, 0},
        PressCase{"GroupLetsThePointerThrough",
                  [](Button&, GameObject& c) {
                      // Differs from the case before in how the press is lost: here the graphics
                      // under the group no longer stop the pointer, while there the button is
                      // found but refuses the click.
                      c.AddComponent<engine::CanvasGroup>().blocksRaycasts = false;
                  },
                  kInside, kInside, 0},
        PressCase{"ImageTakesNoPointer",
                  [](Button& b, GameObject&) {
                      b.GetGameObject().GetComponent<Image>()->raycastTarget = false;
                  },
                  kInside, kInside, 0},
        // A label over the button lets the press through to it.
        PressCase{"UnderALabel",
                  [](Button& b, GameObject&) {
                      // As a child of the button the label is drawn over it, and stretched without
                      // a margin it covers all of it, so the press at the centre has to pass the
                      // label first.
                      RectTransform& label = RectTransform::CreateChild(b.GetGameObject(), "Label");
                      label.Stretch();
                      label.GetGameObject().AddComponent<engine::Text>("Play");
                  },
                  kInside, kInside, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Reading the pointer state once per frame would miss a press that is already released again.
TEST_F(UiTest, ATapInsideOneFrameClicksOnce) {
    Button& button = AddButton(canvasObject, "Button", {0.5f, 0.5f}, {0, 0}, {300, 200});
    Clicks clicks;
    button.onClick.Add(&clicks, &Clicks::Hit);
    // Held for 0 frames: press and release arrive in the same frame. The second tap starts at
    // frame 4 and is held for 3, so the two cannot merge, and the expected total of 2 also rules
    // out a repeat during the hold.
    harness.Tap(Screen(kInside), 0);
    harness.Tap(Screen(kInside), 3, 4);
    harness.Frames(12);
    EXPECT_EQ(clicks.count, 2);
}

TEST_F(UiTest, GreyingOutWhileHeldCancelsTheClick) {
    Button& button = AddButton(canvasObject, "Button", {0.5f, 0.5f}, {0, 0}, {300, 200});
    Clicks clicks;
    button.onClick.Add(&clicks, &Clicks::Hit);
    // The release is due at frame 3. Only two frames run before the button is greyed out, so the
    // change falls between press and release.
    harness.Tap(Screen(kInside), 3);
    harness.Frames(2);
    EXPECT_TRUE(button.IsPressed());
    button.SetInteractable(false);
    // Carries the pending release through. The pressed state must be gone as well, or the button
    // would be stuck in its pressed look.
    harness.Frames(4);
    EXPECT_EQ(clicks.count, 0);
    EXPECT_FALSE(button.IsPressed());
}

// Listeners are told apart by owner together with a member function or a name. Both forms are
// added for two owners, then removed for one of them, so a removal that ignored the owner would
// also silence the other.
TEST_F(UiTest, RemovedListenersAreNotCalled) {
    Button& button = AddButton(canvasObject, "Button", {0.5f, 0.5f}, {0, 0}, {300, 200});
    Clicks kept, removed;
    int named = 0, removedNamed = 0;
    button.onClick.Add(&kept, &Clicks::Hit);
    button.onClick.Add(&removed, &Clicks::Hit);
    // Both owners use the same name on purpose: only the owner's address separates the two
    // entries.
    button.onClick.Add(&kept, "count", [&] { ++named; });
    button.onClick.Add(&removed, "count", [&] { ++removedNamed; });
    button.onClick.Remove(&removed, &Clicks::Hit);
    button.onClick.Remove(&removed, "count");
    harness.Tap(Screen(kInside));
    harness.Frames(4);
    EXPECT_EQ(kept.count, 1);
    EXPECT_EQ(named, 1);
    EXPECT_EQ(removed.count, 0);
    EXPECT_EQ(removedNamed, 0);
}

TEST_F(UiTest, TheTopmostWidgetTakesThePress) {
    // Two overlapping buttons: the later sibling lies on top. A plain image over part of both
    // swallows presses there.
    Button& under = AddButton(canvasObject, "Under", {0.5f, 0.5f}, {0, 0}, {400, 400});
    // Under spans x 340..740 and this one 440..840, both with y 760..1160. The image below spans y
    // 1010..1210 across both of them.
    Button& over = AddButton(canvasObject, "Over", {0.5f, 0.5f}, {100, 0}, {400, 400});
    Place(canvasObject, "Cover", {0.5f, 0.5f}, {0, 150}, {1000, 200})
        .GetGameObject()
        .AddComponent<Image>();
    Clicks underClicks, overClicks;
    under.onClick.Add(&underClicks, &Clicks::Hit);
    over.onClick.Add(&overClicks, &Clicks::Hit);

    // x 380 is left of the upper button's edge at 440, and y 960 is below the cover's edge at
    // 1010. The taps start at frames 0, 3 and 6, so each press is over before the next begins.
    harness.Tap(Screen({380, 960}));         // only the lower one
    harness.Tap(Screen({600, 960}), 1, 3);   // both: the upper one wins
    harness.Tap(Screen({600, 1100}), 1, 6);  // under the cover
    harness.Frames(2);
    // Only two frames have run, so the pointer is still at the first tap, over the lower button.
    // The ten frames after it play the other two taps.
    EXPECT_TRUE(engine::UiSystem::Get().PointerOverUi());
    harness.Frames(10);
    EXPECT_EQ(underClicks.count, 1);
    EXPECT_EQ(overClicks.count, 1);

    // Greyed out, the upper button still covers the lower one.
    over.SetInteractable(false);
    // The count of the lower button shows that a button which refuses a click still keeps the
    // press, and does not hand it on to what lies beneath.
    harness.Tap(Screen({600, 960}));
    harness.Frames(4);
    EXPECT_EQ(underClicks.count, 1);
    EXPECT_EQ(overClicks.count, 1);
}

// PointerOverUi and GraphicUnderPointer tell where the pointer is now, PressBeganOverUi tells
// where the latest press started. A game can use them to keep presses on widgets away from the
// scene behind.
TEST_F(UiTest, PointerOverUiOnlyOverGraphicsThatTakeThePointer) {
    Button& button = AddButton(canvasObject, "Button", {0.5f, 0.5f}, {0, 0}, {300, 200});
    auto& ui = engine::UiSystem::Get();
    harness.Press(Screen(kInside));
    harness.Frames(1);
    EXPECT_TRUE(ui.PointerOverUi());
    EXPECT_TRUE(ui.PressBeganOverUi());
    EXPECT_EQ(ui.GraphicUnderPointer(), button.GetGameObject().GetComponent<Image>());
    // The pointer must come up before it can go down again. The second press, two frames later, is
    // what resets PressBeganOverUi; moving off the button alone is not what this checks.
    harness.Release(Screen(kOutside));
    harness.Press(Screen(kOutside), 2);
    harness.Frames(3);
    EXPECT_FALSE(ui.PointerOverUi());
    EXPECT_FALSE(ui.PressBeganOverUi());
    EXPECT_EQ(ui.GraphicUnderPointer(), nullptr);
}

// The pointer rests while the UI changes under it: the hit follows within a frame, and a press
// lands on what is there now.
TEST_F(UiTest, AStillPointerFindsWhatMovesUnderIt) {
    Button& button = AddButton(canvasObject, "Button", {0.5f, 0.5f}, {0, 0}, {300, 200});
    RectTransform& rt = button.GetRectTransform();
    auto& ui = engine::UiSystem::Get();
    Clicks clicks;
    button.onClick.Add(&clicks, &Clicks::Hit);
    // Game code run in the next frame's updates.
    mztest::Journal journal;
    auto& game = harness.CreateObject("Game").AddComponent<mztest::Recorder>(journal, "game");
    std::function<void()> pending;
    game.onUpdate = [&](mztest::Recorder&) {
        if (auto run = std::exchange(pending, nullptr)) run();
    };
    auto inFrame = [&](std::function<void()> run) { pending = std::move(run); };
    harness.Move(Screen(kOutside));
    harness.Frames(3);
    EXPECT_FALSE(ui.PointerOverUi());

    // Slid under the pointer by game code in a frame: over it from the next frame on.
    inFrame([&] { rt.SetAnchoredPosition(kOutside - glm::vec2(540, 960)); });
    harness.Frames(2);
    EXPECT_TRUE(ui.PointerOverUi());
    EXPECT_EQ(ui.GraphicUnderPointer(), button.GetGameObject().GetComponent<Image>());

    // Hidden, then shown again.
    inFrame([&] { button.GetGameObject().SetActive(false); });
    harness.Frames(2);
    EXPECT_FALSE(ui.PointerOverUi());
    inFrame([&] { button.GetGameObject().SetActive(true); });
    harness.Frames(2);
    EXPECT_TRUE(ui.PointerOverUi());

    // Moved away between frames, then pressed where it was: the press misses.
    rt.SetAnchoredPosition({0, 0});
    harness.Tap(Screen(kOutside));
    harness.Frames(4);
    EXPECT_EQ(clicks.count, 0);
    EXPECT_FALSE(ui.PointerOverUi());

    // Destroyed under a resting pointer.
    rt.SetAnchoredPosition(kOutside - glm::vec2(540, 960));
    harness.Frames(2);
    EXPECT_TRUE(ui.PointerOverUi());
    inFrame([&] { engine::Destroy(button.GetGameObject()); });
    harness.Frames(2);
    EXPECT_FALSE(ui.PointerOverUi());
    EXPECT_EQ(ui.GraphicUnderPointer(), nullptr);
    engine::Destroy(game.GetGameObject());  // before the journal goes
    harness.Frames(1);
}

// ---------------------------------------------------------------------------------------------
// Windows of other shapes

struct WindowCase {
    const char* name;
    int width, height;
    // The geometric mean of the two ratios to the 1080 x 1920 reference. For 1600 x 900 that is
    // the square root of 1.4815 * 0.46875 = 0.6944, which gives 0.8333.
    float scale;  // screen pixels per canvas unit: width and height matched half and half
};

class WindowShapeTest : public UiTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(WindowShapeTest, PointerPositionsMapToTheRightWidget) {
    const WindowCase& w = GetParam();
    // The window is resized before any widget exists, so positions below are worked out for the
    // new shape from the start.
    engine::Screen::SetSize(w.width, w.height);
    EXPECT_NEAR(canvas.ScaleFactor(), w.scale, 1e-3f);
    // Only the reference shape gives back 1080 x 1920. The 1600 x 900 window gives 1920 x 1080
    // units, which is why the expected centres are computed from size.
    const glm::vec2 size = glm::vec2(w.width, w.height) / w.scale;  // the canvas in canvas units

    // Corners pinned by anchors and pivots, 40 units in from the edges, and one in the middle.
    struct Spot {
        const char* name;
        // Widgets are 200 x 100 and pinned by the corner named by the anchor. For the top left
        // one, 40 units in plus half its size puts the centre at x 140 and at 90 below the top
        // edge.
        glm::vec2 anchor, pos, centre;  // centre: where it should land, in canvas units
    };
    const Spot spots[] = {
        {"TopLeft", {0, 1}, {40, -40}, {140, size.y - 90}},
        {"TopRight", {1, 1}, {-40, -40}, {size.x - 140, size.y - 90}},
        {"BottomLeft", {0, 0}, {40, 40}, {140, 90}},
        {"BottomRight", {1, 0}, {-40, 40}, {size.x - 140, 90}},
        {"Middle", {0.5f, 0.5f}, {0, 0}, size * 0.5f},
    };
    // Sized once before the loop and never grown, because the listeners hold pointers to the
    // elements.
    std::vector<Clicks> clicks(std::size(spots));
    for (std::size_t i = 0; i < std::size(spots); ++i) {
        Button& b =
            AddButton(canvasObject, spots[i].name, spots[i].anchor, spots[i].pos, {200, 100});
        b.onClick.Add(&clicks[i], &Clicks::Hit);
    }
    // Each centre once, then near the inner corner of each (inside by 10 units), then a point
    // between them that hits nothing.
    std::uint64_t at = 0;
    for (const Spot& s : spots) {
        harness.Tap(s.centre * w.scale, 1, at);
        // The offset points from the widget towards the middle of the canvas. For anchor {0, 1}
        // the factor is (1, -1), giving (90, -40), which is 10 units short of the half size (100,
        // 50). For the middle widget the factor is zero, so its centre is tapped twice and it too
        // must count 2.
        harness.Tap((s.centre + glm::vec2(90, 40) * (glm::vec2(0.5f) - s.anchor) * 2.0f) * w.scale,
                    1, at + 2);
        // Each spot takes four frames: taps start at its first and third frame and are held for
        // one. After five spots the counter stands at 20, where the last tap goes.
        at += 4;
    }
    harness.Tap(glm::vec2(size.x * 0.5f, size.y * 0.25f) * w.scale, 1, at);
    harness.Frames(static_cast<int>(at) + 4);
    for (std::size_t i = 0; i < std::size(spots); ++i)
        EXPECT_EQ(clicks[i].count, 2) << spots[i].name;
    // Looks at the latest press only, which is the one at a quarter of the height, clear of the
    // corner widgets and the middle one.
    EXPECT_FALSE(engine::UiSystem::Get().PressBeganOverUi());
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowShapeTest,
                         ::testing::Values(WindowCase{"Reference", 1080, 1920, 1.0f},
                                           WindowCase{"Landscape", 1600, 900, 0.8333333f},
                                           WindowCase{"NarrowPhone", 720, 1800, 0.7905694f},
                                           WindowCase{"Square", 800, 800, 0.5555556f}),
                         [](const auto& info) { return std::string(info.param.name); });

// Checks the conversions in both directions with the same box: layout to screen pixels through the
// corners, then screen pixels back to local units. The scale here is 0.8333, so a mix-up of pixels
// and units shows.
TEST_F(UiTest, WorldCornersAndScreenPointsAgreeOnAnotherWindow) {
    engine::Screen::SetSize(1600, 900);
    RectTransform& rt = Place(canvasObject, "Box", {1, 0}, {-40, 40}, {200, 100});
    rt.SetPivot({1, 0});
    harness.Frames(1);
    const float s = canvas.ScaleFactor();
    // Corners run from bottom-left through bottom-right and top-right to top-left. Index 0 and
    // index 2 are therefore opposite and fix the whole box.
    const auto corners = rt.WorldCorners();
    EXPECT_NEAR(corners[0].x, 1600 - 240 * s, 1e-2f);
    EXPECT_NEAR(corners[0].y, 40 * s, 1e-2f);
    EXPECT_NEAR(corners[2].x, 1600 - 40 * s, 1e-2f);
    EXPECT_NEAR(corners[2].y, 140 * s, 1e-2f);
    glm::vec2 local;
    // The point is the centre of the box. Local coordinates are in canvas units from the pivot,
    // here the bottom-right corner, hence 100 to the left and 50 up.
    ASSERT_TRUE(rt.ScreenPointToLocal({1600 - 140 * s, 90 * s}, local));
    EXPECT_NEAR(local.x, -100, 1e-2f);
    EXPECT_NEAR(local.y, 50, 1e-2f);
    EXPECT_TRUE(rt.ContainsScreenPoint({1600 - 140 * s, 90 * s}));
    // 20 units from the window's right edge falls into the 40 unit margin, just past the box.
    EXPECT_FALSE(rt.ContainsScreenPoint({1600 - 20 * s, 90 * s}));
}

// ---------------------------------------------------------------------------------------------
// Layout

TEST_F(UiTest, AnchorsKeepTheirEdgeWhenTheWindowChanges) {
    // A bar along the top edge, 40 units in on each side.
    RectTransform& bar = RectTransform::CreateChild(canvasObject, "Bar");
    // With the anchors spread apart, the size is added to the span between them: 1080 - 80 = 1000
    // units wide, so 40 are left free on each side, 20 pixels at scale 0.5. Vertically the anchors
    // coincide, so 160 is the plain height.
    bar.Set({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {-80, 160});
    harness.Frames(1);
    EXPECT_NEAR(bar.WorldCorners()[2].y, 960, 1e-3f);
    EXPECT_NEAR(bar.WorldCorners()[0].x, 20, 1e-3f);
    engine::Screen::SetSize(1080, 1080);
    harness.Frames(1);
    // The square root of 1 * 0.5625, which is 0.75. The bar starts at pixel 30 and is 1440 - 80 =
    // 1360 units wide.
    const float s = canvas.ScaleFactor();
    EXPECT_NEAR(bar.WorldCorners()[2].y, 1080, 1e-3f);
    EXPECT_NEAR(bar.WorldCorners()[0].x, 40 * s, 1e-3f);
    EXPECT_NEAR(bar.Size().x, 1080 / s - 80, 1e-3f);
}

TEST_F(UiTest, MovingTheTransformMovesTheAnchoredPosition) {
    // Placing an element over a screen point (a hit text, a marker over the pitch) goes through
    // the plain transform; the anchored position follows, also under a parent that moves later.
    RectTransform& panel = Place(canvasObject, "Panel", {0.5f, 0.5f}, {0, 0}, {600, 600});
    // Anchored by its bottom-left corner to that of the panel. The panel is 300 pixels square
    // around (270, 480), so that corner lies at (120, 330).
    RectTransform& marker = Place(panel.GetGameObject(), "Marker", {0, 0}, {0, 0}, {50, 50});
    harness.Frames(1);
    // The anchored position follows at once, without a frame in between: (300 - 120) / 0.5 = 360
    // and (500 - 330) / 0.5 = 340 units. The next frame then confirms that layout does not move
    // the marker back.
    marker.SetPosition({300, 500, 0});
    EXPECT_NEAR(marker.AnchoredPosition().x, (300 - 270 + 150) / 0.5f, 1e-3f);
    EXPECT_NEAR(marker.AnchoredPosition().y, (500 - 480 + 150) / 0.5f, 1e-3f);
    harness.Frames(1);
    EXPECT_NEAR(marker.Position().x, 300, 1e-3f);
    // 100 units are 50 pixels, so the marker goes from 300 to 350 along with its parent.
    panel.SetAnchoredPosition({100, 0});
    harness.Frames(1);
    EXPECT_NEAR(marker.Position().x, 350, 1e-3f);
    EXPECT_NEAR(marker.Position().y, 500, 1e-3f);

    // Changes one axis only and takes effect without a frame; the height stays 50.
    marker.SetSizeWithCurrentAnchors(engine::RectAxis::Horizontal, 120);
    EXPECT_EQ(marker.Size(), glm::vec2(120, 50));
}

TEST_F(UiTest, TweensMoveAndFadeUiValues) {
    RectTransform& rt = Place(canvasObject, "Box", {0.5f, 0.5f}, {0, 0}, {100, 100});
    Image& image = rt.GetGameObject().AddComponent<Image>();
    auto& group = rt.GetGameObject().AddComponent<engine::CanvasGroup>();
    engine::TweenAnchoredPosition(rt, {200, -100}, 0.5f);
    engine::TweenGraphicAlpha(image, 0.25f, 0.5f);
    engine::TweenCanvasGroupAlpha(group, 0.5f, 0.5f);
    engine::TweenImageFill(image, 0, 0.5f);
    // Runs 0.1 seconds past the end of the tweens. The position is compared exactly, so a finished
    // tween has to leave its target value itself, not one a rounding step away. The red channel
    // checks that an alpha tween leaves the colour alone.
    harness.Seconds(0.6);
    EXPECT_EQ(rt.AnchoredPosition(), glm::vec2(200, -100));
    EXPECT_FLOAT_EQ(image.color.a, 0.25f);
    EXPECT_FLOAT_EQ(image.color.r, 1.0f);
    EXPECT_FLOAT_EQ(group.alpha, 0.5f);
    EXPECT_FLOAT_EQ(image.fillAmount, 0.0f);
}

// ---------------------------------------------------------------------------------------------
// Drawing

TEST_F(UiTest, ImageFillAmountShapesItsQuads) {
    // 400 x 200 units (200 x 100 pixels) centred on the 540 x 960 window.
    Image& image = Place(canvasObject, "Bar", {0.5f, 0.5f}, {0, 0}, {400, 200})
                       .GetGameObject()
                       .AddComponent<Image>();
    image.type = engine::ImageType::Filled;
    // The full image spans x 170..370 and y 430..530 in pixels. A quarter of 200 pixels is 50, so
    // the quad ends at 220, and its texture coordinate ends at 0.25 too: the picture is cut off,
    // not squeezed.
    image.fillAmount = 0.25f;
    harness.Frames(1);
    ASSERT_EQ(Quads().size(), 1u);
    EXPECT_NEAR(Quads()[0].corners[0].x, 170, 1e-3f);
    EXPECT_NEAR(Quads()[0].corners[1].x, 220, 1e-3f);
    EXPECT_NEAR(Quads()[0].uv[1].x, 0.25f, 1e-6f);

    // The same quarter, now measured from the other side: it starts at 370 - 50 = 320 and shows
    // the last quarter of the texture, from 0.75 on.
    image.fillOrigin = engine::FillOrigin::Right;
    harness.Frames(1);
    EXPECT_NEAR(Quads()[0].corners[0].x, 320, 1e-3f);
    EXPECT_NEAR(Quads()[0].uv[0].x, 0.75f, 1e-6f);

    image.fillMethod = engine::FillMethod::Vertical;
    image.fillOrigin = engine::FillOrigin::Bottom;
    image.fillAmount = 0.5f;
    harness.Frames(1);
    EXPECT_NEAR(Quads()[0].corners[0].y, 430, 1e-3f);
    EXPECT_NEAR(Quads()[0].corners[3].y, 480, 1e-3f);

    // A pie: one quad per quarter begun; three eighths clockwise from the top take in the
    // top-right quarter and end at the bottom-right corner.
    image.fillMethod = engine::FillMethod::Radial360;
    image.fillOrigin = engine::FillOrigin::Top;
    // The sweep is fitted to the rectangle, not measured as a true angle: half of a quarter always
    // means the corner. A real 135 degree ray from the centre would leave this wide image at x 320
    // on its lower edge, not at the corner x 370.
    image.fillAmount = 0.375f;
    harness.Frames(1);
    ASSERT_EQ(Quads().size(), 2u);
    EXPECT_EQ(Quads()[0].corners[2], glm::vec2(370, 530));  // the top-right corner
    EXPECT_NEAR(Quads()[1].corners[3].x, 370, 1e-3f);
    EXPECT_NEAR(Quads()[1].corners[3].y, 430, 1e-2f);

    // An empty fill adds no quad at all, not one of zero width.
    image.fillAmount = 0;
    harness.Frames(1);
    EXPECT_TRUE(Quads().empty());
}

TEST_F(UiTest, SlicedImagesKeepTheirCorners) {
    Image& image = Place(canvasObject, "Panel", {0.5f, 0.5f}, {0, 0}, {600, 400})
                       .GetGameObject()
                       .AddComponent<Image>();
    image.SetSprite(engine::Sprites::RoundedPanel(), engine::Sprites::PanelBorder());
    harness.Frames(1);
    // Three columns by three rows. The corners keep the border's size, and the edges and the
    // middle take up the rest.
    ASSERT_EQ(Quads().size(), 9u);
    // This refers into the frame's list, so it is read before the next frame is run.
    const UiQuad& corner = Quads()[0];  // bottom-left: 32 units square, 16 pixels
    EXPECT_NEAR(corner.corners[1].x - corner.corners[0].x, 16, 1e-3f);
    EXPECT_NEAR(corner.corners[3].y - corner.corners[0].y, 16, 1e-3f);
    EXPECT_EQ(corner.texture, engine::Sprites::RoundedPanel().get());
    // Leaves out just the middle piece, so a frame can be drawn without covering what lies behind.
    image.fillCenter = false;
    harness.Frames(1);
    EXPECT_EQ(Quads().size(), 8u);
}

// Group alphas multiply down the tree and with the image's own alpha: the outer image gets 0.8 *
// 0.5 = 0.4, the inner one 1 * 0.5 * 0.5 = 0.25.
TEST_F(UiTest, CanvasGroupAlphaMultipliesItsSubtree) {
    RectTransform& outer = Place(canvasObject, "Outer", {0.5f, 0.5f}, {0, 0}, {400, 400});
    RectTransform& inner = Place(outer.GetGameObject(), "Inner", {0.5f, 0.5f}, {0, 0}, {200, 200});
    Image& back = outer.GetGameObject().AddComponent<Image>();
    Image& front = inner.GetGameObject().AddComponent<Image>();
    back.color = {1, 0, 0, 0.8f};
    front.color = {0, 0, 1, 1};
    auto& outerGroup = outer.GetGameObject().AddComponent<engine::CanvasGroup>();
    auto& innerGroup = inner.GetGameObject().AddComponent<engine::CanvasGroup>();
    outerGroup.alpha = 0.5f;
    innerGroup.alpha = 0.5f;
    harness.Frames(1);
    ASSERT_EQ(Quads().size(), 2u);
    EXPECT_EQ(Quads()[0].color, glm::vec4(1, 0, 0, 0.4f));  // parents draw first
    EXPECT_EQ(Quads()[1].color, glm::vec4(0, 0, 1, 0.25f));

    // A fully transparent group is dropped from the draw list together with its children.
    outerGroup.alpha = 0;
    harness.Frames(1);
    EXPECT_TRUE(Quads().empty());
    // Inactive objects draw nothing either.
    outerGroup.alpha = 1;
    inner.GetGameObject().SetActive(false);
    harness.Frames(1);
    EXPECT_EQ(Quads().size(), 1u);
}

// The button's colour multiplies the image's colour, and the default image is white, so the first
// quad shows the button colour unchanged. Each look is in place after a single frame.
TEST_F(UiTest, ButtonsShowGreyedAndPressedLooks) {
    Button& button = AddButton(canvasObject, "Button", {0.5f, 0.5f}, {0, 0}, {300, 200});
    RectTransform& icon = Place(button.GetGameObject(), "Icon", {0.5f, 0.5f}, {0, 0}, {50, 50});
    icon.GetGameObject().AddComponent<Image>().color = {0, 1, 0, 1};
    harness.Frames(1);
    EXPECT_EQ(Quads()[0].color, button.normalColor);
    button.SetInteractable(false);
    harness.Frames(1);
    // The whole button greys out, its icon too.
    EXPECT_EQ(Quads()[0].color, button.disabledColor);
    EXPECT_EQ(Quads()[1].color, glm::vec4(0, 1, 0, 1) * button.disabledColor);
    button.SetInteractable(true);
    // Held for two frames, so the first frame shows the pressed look and the three after it bring
    // the release and the return to normal.
    harness.Tap(Screen(kInside), 2);
    harness.Frames(1);
    EXPECT_EQ(Quads()[0].color, button.pressedColor);
    harness.Frames(3);
    EXPECT_EQ(Quads()[0].color, button.normalColor);
}

// The rectangle covers x 170..370 and y 405..555 in pixels, and the glyph quads are measured
// against its upper right corner.
TEST_F(UiTest, TextWrapsAlignsAndKeepsItsLayout) {
    RectTransform& rt = Place(canvasObject, "Label", {0.5f, 0.5f}, {0, 0}, {400, 300});
    auto& text = rt.GetGameObject().AddComponent<engine::Text>(
        "Merge two equal units to make a stronger one");
    text.fontSize = 40;
    text.alignment = engine::TextAnchor::UpperRight;
    harness.Frames(1);
    const auto& atlas = Quads();
    ASSERT_FALSE(atlas.empty());
    // Wrapping is on by default; the sentence is too long for 400 units at size 40.
    EXPECT_GE(text.Laid().LineCount(), 2);
    float right = 0, top = 0;
    for (const UiQuad& q : atlas) {
        right = std::max(right, q.corners[1].x);
        top = std::max(top, q.corners[2].y);
        EXPECT_EQ(q.texture, atlas[0].texture);
    }
    // The tolerance leaves room for the blank margin beside the last glyph of a line.
    EXPECT_NEAR(right, 370, 3);  // right edge at x = 270 + 100 pixels
    EXPECT_LE(top, 555.01f);
    EXPECT_GT(top, 540);

    text.wrap = false;
    harness.Frames(1);
    EXPECT_EQ(text.Laid().LineCount(), 1);
    // Turning wrap off stops breaks at the edge only; a newline in the text still starts a line.
    text.SetText("One\nTwo");
    harness.Frames(1);
    EXPECT_EQ(text.Laid().LineCount(), 2);
}

// The set font size acts as the upper limit and the laid out size is what is actually used. Both
// that size and the extent are in canvas units, so the width is compared with 300, not with 150
// pixels.
TEST_F(UiTest, BestFitShrinksTextToItsRectangle) {
    RectTransform& rt = Place(canvasObject, "Name", {0.5f, 0.5f}, {0, 0}, {300, 60});
    auto& text = rt.GetGameObject().AddComponent<engine::Text>("AVeryLongUsername1234567");
    text.fontSize = 50;
    text.wrap = false;
    text.bestFit = true;
    harness.Frames(1);
    EXPECT_LT(text.LaidFontSize(), 50);
    EXPECT_LE(text.Laid().Extent().x, 300.5f);
}

// ---------------------------------------------------------------------------------------------
// Input fields and sliders

class FieldTest : public UiTest {
  protected:
    FieldTest() {
        RectTransform& rt = Place(canvasObject, "Field", {0.5f, 0.5f}, {0, 0}, {600, 120});
        rt.GetGameObject().AddComponent<Image>();
        field = &rt.GetGameObject().AddComponent<engine::InputField>();
        RectTransform& label = RectTransform::CreateChild(rt.GetGameObject(), "Text");
        label.Stretch(10);
        field->textComponent = &label.GetGameObject().AddComponent<engine::Text>();
        RectTransform& hint = RectTransform::CreateChild(rt.GetGameObject(), "Placeholder");
        hint.Stretch(10);
        placeholder = &hint.GetGameObject().AddComponent<engine::Text>("Username");
        field->placeholder = placeholder;
        field->onValueChanged.Add(this, "record",
                                  [this](const std::string& s) { changes.push_back(s); });
        field->onEndEdit.Add(this, "end", [this](const std::string& s) { ended.push_back(s); });
    }
    // The listeners write into this fixture, which goes before the engine (and a focused field
    // ends its editing when the engine goes).
    ~FieldTest() override { field->Unfocus(); }
    engine::InputField* field = nullptr;
    engine::Text* placeholder = nullptr;
    std::vector<std::string> changes, ended;
};

TEST_F(FieldTest, ReceivesTypedTextOnceFocused) {
    harness.Text("ignored");  // not focused yet
    harness.Tap(Screen(kInside), 1, 1);
    // Sent at frame 3, after the tap that starts at frame 1 has been released. The text sent at
    // frame 0 arrives before the focus and is dropped, not kept for later.
    harness.Text("Mi", 3);
    harness.Text("a1", 4);
    harness.Key(engine::Key::Backspace, 6);
    harness.Frames(9);
    EXPECT_TRUE(field->IsFocused());
    EXPECT_EQ(field->GetText(), "Mia");
    // One change per text event, not per letter: "a1" arrives as a single step from "Mi" to
    // "Mia1".
    EXPECT_EQ(changes, (std::vector<std::string>{"Mi", "Mia1", "Mia"}));
    EXPECT_EQ(field->textComponent->GetText(), "Mia");
    // The hint is hidden by culling; its object stays active.
    EXPECT_TRUE(placeholder->Culled());
    EXPECT_TRUE(ended.empty());

    // A press elsewhere ends the editing; typing goes nowhere.
    harness.Tap(Screen(kOutside));
    harness.Text("x", 3);
    harness.Frames(5);
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(field->GetText(), "Mia");
    // Losing the focus reports the final text once. Nothing was reported while the field was still
    // being edited.
    EXPECT_EQ(ended, std::vector<std::string>{"Mia"});
}

TEST_F(FieldTest, KeepsToItsLimitAndEndsOnReturn) {
    // Counted in characters, not bytes: the accented letter takes two bytes in UTF-8, so the text
    // kept below is four characters in five bytes.
    field->characterLimit = 4;
    field->Focus();
    // Input beyond the limit is cut off, and the part that fits is still accepted and reported in
    // one change.
    harness.Text(
        "Jos\xC3\xA9"
        "phine");
    harness.Key(engine::Key::Backspace, 2);
    harness.Key(engine::Key::Return, 4);
    harness.Frames(6);
    // The accented letter is one character, and Backspace takes all of it.
    EXPECT_EQ(changes, (std::vector<std::string>{"Jos\xC3\xA9", "Jos"}));
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ended, std::vector<std::string>{"Jos"});
    // The field has lost its focus but holds text, so the hint stays hidden. It depends on the
    // text being empty, as the next step shows.
    EXPECT_TRUE(placeholder->Culled());
    field->SetText("");
    harness.Frames(1);
    EXPECT_FALSE(placeholder->Culled());
}

// A page's text box reports its edits as typed text with backspace characters in it: each deletes
// where it stands, in order with the characters around it, and the limit still holds.
TEST_F(FieldTest, DeletesWhereABackspaceCharacterStandsInTheTypedText) {
    struct Case {
        const char* before;
        const char* typed;
        int limit;
        const char* after;
        int cuts;
    };
    const Case cases[] = {
        {"", "Mia\b\bx", 0, "Mx", 0},
        {"Ada", "\b\b\b\bZoe", 0, "Zoe", 0},  // more deletions than letters
        {"Jos\xC3\xA9", "\b", 0, "Jos", 0},   // the accented letter is one
        {"Abcd", "\bxy", 4, "Abcx", 1},       // a deletion makes room for one
        {"Abcd", "e\b", 4, "Abc", 1},         // the cut letter was never there
    };
    int cuts = 0;
    field->onTextCut.Add(this, "cut", [&](int) { ++cuts; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        cuts = 0;
        field->characterLimit = c.limit;
        field->SetTextWithoutNotify(c.before);
        field->Focus();
        harness.Text(c.typed);
        harness.Frames(2);
        EXPECT_EQ(field->GetText(), c.after);
        EXPECT_EQ(cuts, c.cuts);
    }
}

// The platform's text box put away (a phone's keyboard dismissed) ends the editing like a press
// elsewhere; a press on the field in the same frame gives the focus back.
TEST_F(FieldTest, EndsWhenThePlatformsTextBoxGoesAway) {
    field->Focus();
    harness.Text("Li");
    harness.Frames(2);
    harness.GetEngine().InputData().Push({engine::InputEvent::Kind::TextEnded});
    harness.Frames(1);
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ended, std::vector<std::string>{"Li"});
    harness.Text("x");
    harness.Frames(2);
    EXPECT_EQ(field->GetText(), "Li");

    field->Focus();
    harness.Frames(1);
    harness.GetEngine().InputData().Push({engine::InputEvent::Kind::TextEnded});
    harness.Tap(Screen(kInside), 1, 0);
    harness.Frames(3);
    EXPECT_TRUE(field->IsFocused());
}

// Between frames the platform asks whether a tap at a point would focus a field (a browser raises
// its keyboard only inside the tap): the same answer the press then gets.
TEST_F(FieldTest, TellsWhichFieldAPressWouldFocus) {
    harness.Frames(1);
    engine::UiSystem& ui = engine::UiSystem::Get();
    EXPECT_EQ(ui.FieldAt(Screen(kInside)), field);
    EXPECT_EQ(ui.FieldAt(Screen(kOutside)), nullptr);
    // Something taking presses over it.
    Button& over = AddButton(canvasObject, "Over", {0.5f, 0.5f}, {0, 0}, {100, 100});
    harness.Frames(1);
    EXPECT_EQ(ui.FieldAt(Screen(kInside)), nullptr);
    over.GetGameObject().SetActive(false);
    field->SetInteractable(false);
    harness.Frames(1);
    EXPECT_EQ(ui.FieldAt(Screen(kInside)), nullptr);
    EXPECT_FALSE(field->IsFocused());
}

TEST_F(FieldTest, TypingShowsACaret) {
    field->Focus();
    harness.Text("A");
    harness.Frames(2);
    // Glyph quads of the label, and the caret: one more untextured quad than the field's image.
    EXPECT_EQ(QuadsWith(nullptr).size(), 2u);
    field->Unfocus();
    harness.Frames(1);
    EXPECT_EQ(QuadsWith(nullptr).size(), 1u);
}

// Values set by code and values set by the pointer go through the same clamping and the same
// listener, so one list records both.
TEST_F(UiTest, SlidersFollowValueAndPointer) {
    RectTransform& track = Place(canvasObject, "Slider", {0.5f, 0.5f}, {0, 0}, {800, 60});
    track.GetGameObject().AddComponent<Image>();
    auto& slider = track.GetGameObject().AddComponent<engine::Slider>();
    RectTransform& fill = RectTransform::CreateChild(track.GetGameObject(), "Fill");
    fill.Stretch();
    fill.GetGameObject().AddComponent<Image>();
    slider.fillRect = &fill;
    std::vector<float> values;
    slider.onValueChanged.Add(this, "record", [&](float v) { values.push_back(v); });

    // Clamped to 1 before it is stored and reported, so the first recorded value is 1.0 and not
    // 1.5.
    slider.SetValue(1.5f);
    EXPECT_FLOAT_EQ(slider.Value(), 1.0f);
    slider.SetValue(0.25f);
    harness.Frames(1);
    // A quarter of the 400 pixel track.
    EXPECT_NEAR(fill.WorldCorners()[1].x - fill.WorldCorners()[0].x, 100, 1e-3f);

    // Press at three quarters along (the track runs x 70..470), drag to the far end.
    harness.Press({370, 480});
    harness.Frames(1);
    // (600 - 70) / 400 is 1.325, so the value stops at 1. The pointer has left the track by then,
    // and the drag still counts because it began there.
    harness.GetEngine().InputData().Push({engine::InputEvent::Kind::PointerMove, {600, 480}});
    harness.Frames(2);
    harness.Release({600, 480});
    harness.Frames(2);
    // The release at the same place adds no entry, since the value does not change.
    EXPECT_EQ(values, (std::vector<float>{1.0f, 0.25f, 0.75f, 1.0f}));

    // Not interactable (a progress bar): the pointer leaves it alone.
    slider.SetInteractable(false);
    // Would set 0.25 if the slider still took the pointer.
    harness.Tap({170, 480});
    harness.Frames(3);
    EXPECT_FLOAT_EQ(slider.Value(), 1.0f);
}

// ---------------------------------------------------------------------------------------------
// Scroll views

class ScrollTest : public UiTest {
  protected:
    // A 600 x 800 viewport in the middle (pixels x 120..420, y 280..680) with 20 rows of 100 units
    // (50 pixels) stacked from the top.
    ScrollTest() {
        RectTransform& view = Place(canvasObject, "View", {0.5f, 0.5f}, {0, 0}, {600, 800});
        view.GetGameObject().AddComponent<Image>();
        scroll = &view.GetGameObject().AddComponent<engine::ScrollRect>();
        content = &RectTransform::CreateChild(view.GetGameObject(), "Content");
        // Anchored to the viewport's upper edge with the pivot at its own top, so it hangs down
        // from there and grows downwards. Its height starts at 0 and is set by the layout group
        // from the rows.
        content->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0});
        content->GetGameObject().AddComponent<engine::VerticalLayoutGroup>();
        for (int i = 0; i < 20; ++i) {
            RectTransform& row =
                RectTransform::CreateChild(content->GetGameObject(), "Row" + std::to_string(i));
            row.SetSizeDelta({0, 100});
            // The button is added ahead of its image here, the reverse of AddButton; the click
            // test below relies on both orders working.
            rows.push_back(&row.GetGameObject().AddComponent<Button>());
            row.GetGameObject().AddComponent<Image>();
        }
        scroll->content = content;
    }
    // In pixels. It starts at 680, the top of the viewport, and rises as the view scrolls down.
    float ContentTop() { return content->WorldCorners()[2].y; }

    engine::ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    std::vector<Button*> rows;
};

// Content of 2000 units in a viewport of 800 leaves 1200 units, or 600 pixels, to scroll. The
// normalized position is 1 at the top and 0 at the bottom.
TEST_F(ScrollTest, WheelAndDragStayWithinTheContent) {
    harness.Frames(1);
    EXPECT_NEAR(content->Size().y, 2000, 1e-3f);
    EXPECT_NEAR(ContentTop(), 680, 1e-3f);
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1.0f);

    // Wheel up at the top: nothing to see above.
    engine::Input::Push({engine::InputEvent::Kind::PointerMove, {270, 480}});
    // Positive steps scroll up, negative ones down. The pointer was moved over the viewport first,
    // so that the wheel has a view to act on.
    engine::InputEvent wheel{engine::InputEvent::Kind::Scroll};
    wheel.scroll = 2;
    engine::Input::Push(wheel);
    harness.Frames(1);
    EXPECT_NEAR(ContentTop(), 680, 1e-3f);
    // Wheel down: 80 units a step, 40 pixels.
    wheel.scroll = -3;
    engine::Input::Push(wheel);
    harness.Frames(1);
    // Three steps of 40 pixels on top of 680.
    EXPECT_NEAR(ContentTop(), 800, 1e-3f);
    // Far past the end: the bottom of the content rests on the bottom of the viewport.
    wheel.scroll = -100;
    engine::Input::Push(wheel);
    harness.Frames(1);
    EXPECT_NEAR(content->WorldCorners()[0].y, 280, 1e-3f);
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 0.0f);

    // A drag down from there brings the top back into view, clamped too.
    scroll->inertia = false;
    harness.Press({270, 500});
    auto& in = harness.GetEngine().InputData();
    harness.Frames(1);
    in.Push({engine::InputEvent::Kind::PointerMove, {270, 400}});
    harness.Frames(1);
    // 100 pixels of pointer travel move the content by 100, from 280 down to 180.
    EXPECT_NEAR(content->WorldCorners()[0].y, 180, 1e-3f);
    // 3000 pixels below the press, far more than the 600 available, so the top of the content
    // stops at the top of the viewport.
    in.Push({engine::InputEvent::Kind::PointerMove, {270, -2500}});
    harness.Frames(1);
    harness.Release({270, -2500});
    harness.Frames(1);
    EXPECT_NEAR(ContentTop(), 680, 1e-3f);
}

TEST_F(ScrollTest, ADragIsNoClickAndHiddenRowsTakeNoPress) {
    Clicks first, second, last;
    rows[0]->onClick.Add(&first, &Clicks::Hit);
    rows[1]->onClick.Add(&second, &Clicks::Hit);
    rows[19]->onClick.Add(&last, &Clicks::Hit);
    scroll->inertia = false;
    harness.Frames(1);
    // A press on the first row that travels up scrolls and does not click.
    harness.Press({270, 650});
    harness.Frames(1);
    harness.GetEngine().InputData().Push({engine::InputEvent::Kind::PointerMove, {270, 700}});
    // Due one frame later, so the movement is handled as a drag before the pointer comes up.
    harness.Release({270, 700}, 1);
    harness.Frames(3);
    EXPECT_EQ(first.count, 0);
    // The full 50 pixels count; no starting distance is subtracted from the drag.
    EXPECT_NEAR(ContentTop(), 730, 1e-3f);
    // Below the viewport the last row is laid out but clipped: a tap there hits nothing.
    harness.Tap({270, 200});
    harness.Frames(3);
    EXPECT_EQ(last.count, 0);
    // 200 is 80 pixels below the viewport's lower edge, so no graphic at all may claim this press,
    // whichever row is laid out there.
    EXPECT_FALSE(engine::UiSystem::Get().PressBeganOverUi());
    // Rows drawn in the viewport carry its clip rectangle; rows far outside are not drawn.
    std::size_t drawn = 0;
    for (const UiQuad& q : Quads()) {
        if (!q.clipped) continue;
        ++drawn;
        // Left, bottom, right and top of the viewport in pixels.
        EXPECT_EQ(q.clipRect, glm::vec4(120, 280, 420, 680));
    }
    // The viewport is 400 pixels high and a row 50, so eight rows fill it after this scroll. The
    // upper bound leaves room for rows touching an edge and is still far below 20.
    EXPECT_LT(drawn, 12u);
    EXPECT_GE(drawn, 8u);
    // A plain tap on a row still clicks it: the second row is now at the top.
    harness.Tap({270, 660});
    harness.Frames(3);
    EXPECT_EQ(second.count, 1);
    EXPECT_EQ(first.count, 0);
}

// Inertia is left at its default here, which is on.
TEST_F(ScrollTest, AFlingCarriesOnAndComesToRest) {
    harness.Frames(1);
    auto& in = harness.GetEngine().InputData();
    harness.Press({270, 400});
    harness.Frames(1);
    for (int i = 1; i <= 3; ++i) {
        // One move per frame gives a steady 30 pixels a frame, from which the speed at release
        // follows.
        in.Push({engine::InputEvent::Kind::PointerMove, {270, 400.0f + 30 * i}});
        harness.Frames(1);
    }
    EXPECT_NEAR(ContentTop(), 770, 1e-3f);  // 90 pixels dragged
    harness.Release({270, 490});
    harness.Frames(1);
    const float released = ContentTop();
    // The pointer is released where it last was, so anything above 770 comes from inertia alone.
    EXPECT_GT(released, 770);
    harness.Frames(10);
    EXPECT_GT(ContentTop(), released + 20);
    // It slows down and stops before the bottom end.
    harness.Seconds(5);
    // Compared exactly: the view has to come to a full stop, not creep on by ever smaller steps.
    EXPECT_EQ(scroll->Velocity, glm::vec2(0));
    EXPECT_LE(content->WorldCorners()[0].y, 280.001f);
}

TEST_F(ScrollTest, ShortContentStaysAtTheTop) {
    // Inactive rows take no space in the layout: the three left make 300 units, less than the 800
    // of the viewport.
    for (int i = 3; i < 20; ++i) rows[i]->GetGameObject().SetActive(false);
    harness.Frames(1);
    EXPECT_NEAR(content->Size().y, 300, 1e-3f);
    engine::Input::Push({engine::InputEvent::Kind::PointerMove, {270, 480}});
    engine::InputEvent wheel{engine::InputEvent::Kind::Scroll};
    // Five steps would be 200 pixels. With nothing to scroll, the content stays at the top, and
    // the normalized position reads 1 even though there is no range to divide by.
    wheel.scroll = -5;
    engine::Input::Push(wheel);
    harness.Frames(1);
    EXPECT_NEAR(ContentTop(), 680, 1e-3f);
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1.0f);
}

}  // namespace
