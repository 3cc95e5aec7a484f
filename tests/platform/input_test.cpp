// Input: pointer edges and hold, keys, text entry and the cursor, driven by the scripted driver.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/input.h"
#include "support/engine_fixture.h"

namespace {

using engine::Input;
using engine::Key;
using mztest::EngineTest;

// One frame of the pointer as read by game code: "D" went down, "U" went up, "H" held, "-" nothing.
std::string PointerFrame() {
    std::string s;
    // The letters come in this fixed order whatever order the edges happened in, so a release
    // followed by a press also reads "DUH".
    if (Input::PointerWentDown()) s += "D";
    if (Input::PointerWentUp()) s += "U";
    if (Input::PointerHeld()) s += "H";
    return s.empty() ? "-" : s;
}

class InputTest : public EngineTest {
  protected:
    // Advances one frame at a time and reads the pointer after each, because an edge shows for a
    // single frame and would be missed if several were run together.
    std::vector<std::string> Run(int frames) {
        std::vector<std::string> out;
        for (int i = 0; i < frames; ++i) {
            harness.Frames(1);
            out.push_back(PointerFrame());
        }
        return out;
    }
};

// The script queues its events before the first frame runs. The length of frames also decides how
// many frames are played, so a trailing "-" checks that nothing lingers.
struct PointerCase {
    const char* name;
    std::function<void(mztest::EngineHarness&)> script;
    std::vector<std::string> frames;
};

class PointerScriptTest : public InputTest, public ::testing::WithParamInterface<PointerCase> {};

TEST_P(PointerScriptTest, ReadsAsScripted) {
    GetParam().script(harness);
    EXPECT_EQ(Run(static_cast<int>(GetParam().frames.size())), GetParam().frames);
}

const glm::vec2 kPoint{100, 200};

// Tap takes the point, the number of frames held and a starting frame: Tap(kPoint, 3, 1) waits one
// frame, is held for three and goes up in the fifth. Press and Release take the frame directly.
INSTANTIATE_TEST_SUITE_P(
    Scripts, PointerScriptTest,
    ::testing::Values(
        PointerCase{"TapHeldOneFrame", [](auto& h) { h.Tap(kPoint, 1); }, {"DH", "U", "-"}},
        PointerCase{"TapHeldThreeFrames",
                    [](auto& h) { h.Tap(kPoint, 3, 1); },
                    {"-", "DH", "H", "H", "U", "-"}},
        // Both edges of a press and release inside one frame show in that frame.
        PointerCase{"PressAndReleaseInOneFrame", [](auto& h) { h.Tap(kPoint, 0); }, {"DU", "-"}},
        // A second tap inside the same frame is not lost: it shows in the next one.
        PointerCase{"TwoTapsInOneFrame",
                    [](auto& h) {
                        // A frame can show one press and one release at most, so the second tap is
                        // carried over and gives the second "DU".
                        h.Tap(kPoint, 0);
                        h.Tap(kPoint, 0);
                    },
                    {"DU", "DU", "-"}},
        PointerCase{"ReleaseThenPressInOneFrame",
                    [](auto& h) {
                        h.Press(kPoint);
                        h.Release(kPoint, 1);
                        // The release and new press share frame 1, where the pointer ends up held,
                        // hence "DUH"; the last release shows in frame 2.
                        h.Press(kPoint, 1);
                        h.Release(kPoint, 2);
                    },
                    {"DH", "DUH", "U", "-"}},
        PointerCase{"ReleaseWithoutPress", [](auto& h) { h.Release(kPoint); }, {"-", "-"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The press plays in the first frame and the release in the third. The pointer starts at the
// origin, so the first delta equals the position; the idle frame gives zero, and the last gives
// (30, 50) minus (10, 20).
TEST_F(InputTest, PointerPositionAndDeltaFollowTheScript) {
    harness.Press({10, 20});
    harness.Release({30, 50}, 2);
    harness.Frames(1);
    EXPECT_EQ(Input::PointerPosition(), glm::vec2(10, 20));
    EXPECT_EQ(Input::PointerDelta(), glm::vec2(10, 20));
    harness.Frames(1);
    EXPECT_EQ(Input::PointerDelta(), glm::vec2(0, 0));
    harness.Frames(1);
    EXPECT_EQ(Input::PointerPosition(), glm::vec2(30, 50));
    EXPECT_EQ(Input::PointerDelta(), glm::vec2(20, 30));
    EXPECT_TRUE(harness.Input().Done());
}

// Both keys are down for one frame, N starting one frame later, so the second frame shows Space
// going up while N goes down.
TEST_F(InputTest, KeysShowTheirEdgesAndHold) {
    harness.Key(Key::Space);
    harness.Key(Key::N, 1);
    harness.Frames(1);
    EXPECT_TRUE(Input::KeyWentDown(Key::Space));
    EXPECT_TRUE(Input::KeyHeld(Key::Space));
    EXPECT_FALSE(Input::KeyWentDown(Key::N));
    harness.Frames(1);
    EXPECT_TRUE(Input::KeyWentUp(Key::Space));
    EXPECT_FALSE(Input::KeyHeld(Key::Space));
    EXPECT_TRUE(Input::KeyWentDown(Key::N));
    harness.Frames(1);
    EXPECT_TRUE(Input::KeyWentUp(Key::N));
    EXPECT_FALSE(Input::KeyWentDown(Key::N));
    harness.Frames(1);
    EXPECT_FALSE(Input::KeyWentUp(Key::N));
}

// Pieces queued for the same frame are joined in order, and the text does not carry over into the
// next frame.
TEST_F(InputTest, TextEntryIsCollectedPerFrame) {
    harness.Text("Ma");
    harness.Text("zlo");
    harness.Text("!", 1);
    harness.Frames(1);
    EXPECT_EQ(Input::TextEntered(), "Mazlo");
    harness.Frames(1);
    EXPECT_EQ(Input::TextEntered(), "!");
    harness.Frames(1);
    EXPECT_EQ(Input::TextEntered(), "");
}

TEST_F(InputTest, EventsPushedByGameCodeApplyNextFrameAndCursorVisibilitySticks) {
    engine::InputEvent e{engine::InputEvent::Kind::Scroll};
    e.scroll = 2.5f;
    Input::Push(e);
    // Pushing changes nothing until a frame runs, and the scroll then lasts for that frame alone.
    EXPECT_EQ(Input::ScrollDelta(), 0.0f);
    harness.Frames(1);
    EXPECT_EQ(Input::ScrollDelta(), 2.5f);
    harness.Frames(1);
    EXPECT_EQ(Input::ScrollDelta(), 0.0f);

    EXPECT_TRUE(Input::CursorVisible());
    Input::SetCursorVisible(false);
    // Unlike scroll, cursor visibility is lasting state, so two frames pass to show that neither
    // resets it.
    harness.Frames(2);
    EXPECT_FALSE(Input::CursorVisible());
}

}  // namespace
