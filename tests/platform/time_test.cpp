// Frame time on the virtual and the real clock: scaling, the fixed step, the frame cap, the frame
// order of the phases, and how the real clock paces frames (a test clock stands in for the steady
// one, so no test here waits on the wall clock for its verdict).

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/frame_clock.h"
#include "platform/core/time.h"
#include "support/engine_fixture.h"

namespace {

using engine::Time;
using mztest::EngineHarness;
using mztest::EngineTest;
using mztest::Recorder;

TEST_F(EngineTest, VirtualClockAdvancesByAFixedFrameTime) {
    EXPECT_EQ(Time::FrameCount(), 0u);
    // Sixty frames of 1/60 s make one second without waiting for real time, so the numbers do not
    // depend on the machine's speed.
    harness.Frames(60);
    EXPECT_EQ(Time::FrameCount(), 60u);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 1.0f / 60.0f);
    EXPECT_NEAR(Time::TimeSinceStart(), 1.0, 1e-5);
    EXPECT_NEAR(Time::UnscaledTime(), 1.0, 1e-5);
}

TEST(VirtualClock, FrameTimeIsConfigurableAndCappedByTheMaximumFrameTime) {
    EngineHarness fast({.clock = engine::ClockKind::Virtual, .virtualFrameTime = 0.05f});
    fast.Frames(4);
    EXPECT_NEAR(Time::UnscaledTime(), 0.2, 1e-6);
    // The cap limits unscaled time too: the next frame counts as 0.02 s although the clock is set
    // to 0.05 s.
    Time::SetMaximumDeltaTime(0.02f);
    fast.Frames(1);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.02f);
    EXPECT_FLOAT_EQ(Time::MaximumDeltaTime(), 0.02f);
}

TEST_F(EngineTest, TimeScaleScalesGameTimeAndZeroStopsIt) {
    Time::SetTimeScale(0.5f);
    harness.Frames(60);
    EXPECT_NEAR(Time::TimeSinceStart(), 0.5, 1e-5);
    EXPECT_NEAR(Time::UnscaledTime(), 1.0, 1e-5);
    // Half of a 1/60 s frame. The unscaled clock still counted the full second.
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.5f / 60.0f);
    Time::SetTimeScale(0);
    harness.Frames(60);
    EXPECT_NEAR(Time::TimeSinceStart(), 0.5, 1e-5);
    // The second batch of sixty frames adds a full second here and nothing to game time.
    EXPECT_NEAR(Time::UnscaledTime(), 2.0, 1e-5);
    EXPECT_EQ(Time::DeltaTime(), 0.0f);
    Time::SetTimeScale(-3);
    EXPECT_EQ(Time::TimeScale(), 0.0f) << "negative scales read as stopped";
}

TEST_F(EngineTest, FixedStepsFollowScaledTime) {
    EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), 0.02f);
    Recorder& r = harness.CreateRecorder("r");
    r.ReceiveFixedUpdates(true);
    float seenDelta = 0;
    // Recorded inside the step, because outside it the frame time reads as 1/60 s again.
    r.onFixedUpdate = [&](Recorder&) { seenDelta = Time::DeltaTime(); };
    harness.Seconds(1);
    // One second holds 50 steps of 0.02 s. The tolerance of one covers rounding when the sum lands
    // right on a step boundary.
    EXPECT_NEAR(r.FixedUpdates(), 50, 1);
    EXPECT_FLOAT_EQ(seenDelta, 0.02f) << "frame time reads as the fixed step inside it";
    const int before = r.FixedUpdates();
    Time::SetTimeScale(0);
    harness.Seconds(1);
    EXPECT_EQ(r.FixedUpdates(), before);
    Time::SetTimeScale(1);
    // Halving the step doubles the count: 100 steps in the next second.
    Time::SetFixedDeltaTime(0.01f);
    harness.Seconds(1);
    EXPECT_NEAR(r.FixedUpdates() - before, 100, 1);
}

TEST_F(EngineTest, ComponentsWithoutTheFlagGetNoFixedSteps) {
    Recorder& r = harness.CreateRecorder("r");
    harness.Seconds(1);
    EXPECT_EQ(r.FixedUpdates(), 0);
    EXPECT_EQ(r.Updates(), 60);
}

// A system that notes the phases it runs in.
struct PhaseProbe : engine::EngineSystem {
    // Must be set before the first frame runs, since the hooks use it without a null check.
    mztest::Journal* journal = nullptr;
    void OnInput() override { journal->Add("input"); }
    void OnFixedStep(float) override { journal->Add("physics"); }
    void OnLateFrame() override { journal->Add("tweens"); }
    void OnRender() override { journal->Add("render"); }
};

TEST_F(EngineTest, FrameRunsItsPhasesInOrder) {
    auto& j = harness.journal;
    harness.GetEngine().GetSystem<PhaseProbe>().journal = &j;
    Time::SetFixedDeltaTime(1.0f / 60.0f);  // one physics step a frame
    Recorder& r = harness.CreateRecorder("r");
    r.ReceiveFixedUpdates(true);
    // Both flags are needed for the "r.update" and "r.fixed" entries expected below.
    r.recordUpdates = r.recordFixedUpdates = true;
    r.Bind("Kick", [&] { j.Add("delayed call"); });
    r.onStart = [&](Recorder& self) {
        // The zero-delay call and the zero-second wait in the routine both come due in this same
        // frame, after the update.
        self.Invoke("Kick", 0);
        // The journal is passed as a parameter, not captured: the lambda object is gone when
        // onStart returns, while the suspended routine keeps its parameters and resumes later.
        auto routine = [](mztest::Journal& jr) -> engine::Routine {
            co_await engine::WaitForSeconds{0};
            jr.Add("routine");
        };
        self.StartRoutine(routine(j));
    };
    // The destruction is only requested here. The expected list shows it carried out after the
    // tweens and before rendering, so the object is not drawn once more.
    r.onUpdate = [](Recorder& self) { engine::Destroy(self.GetGameObject()); };
    // Drops what creating the recorder may have written, so the list begins with the first frame.
    j.Clear();
    harness.Frames(2);
    // The first frame runs up to the first "render". The second has no entries from the destroyed
    // recorder, while the systems go on.
    EXPECT_EQ(j.Take(), (std::vector<std::string>{"input", "r.start", "r.fixed", "physics",
                                                  "r.update", "routine", "delayed call", "tweens",
                                                  "r.disable", "r.destroy", "render", "input",
                                                  "physics", "tweens", "render"}));
}

TEST(RealClock, MeasuresElapsedTimeAndHonoursTheTargetFrameRate) {
    EngineHarness real({.clock = engine::ClockKind::Real});
    // 100 frames a second means at least 10 ms each.
    Time::SetTargetFrameRate(100);
    EXPECT_EQ(Time::TargetFrameRate(), 100);
    real.Frames(6);
    // Five measured frames of at least 10 ms each; the cap keeps any one of them bounded.
    EXPECT_GE(Time::UnscaledTime(), 5 * 0.0099);
    EXPECT_GT(Time::UnscaledDeltaTime(), 0.0f);
    EXPECT_LE(Time::UnscaledDeltaTime(), Time::MaximumDeltaTime());
}

// Frame pacing. The test clock starts at zero; every frame "works" for 2 ms of it before the next
// one asks for the time, and a sleep moves it to the moment asked for.
class TestClock final : public engine::FrameClock {
  public:
    TimePoint Now() override { return now; }
    void SleepUntil(TimePoint due) override {
        sleeps.push_back(Ms(due - now));
        now = std::max(now, due);
    }
    static double Ms(std::chrono::steady_clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count();
    }
    TimePoint now{};
    std::vector<double> sleeps;  // milliseconds slept, one entry a sleep
};

// A window's event queue as the loop sees it: it can wait for input (and input comes after
// `inputAfterMs`), or it cannot and the loop sleeps instead.
class TestEvents final : public engine::InputSource {
  public:
    TestEvents(TestClock& clock, bool canWait) : _clock(clock), _canWait(canWait) {}
    void Poll(engine::InputState&, std::uint64_t) override {}
    bool WaitForInput(double seconds) override {
        waits.push_back(seconds * 1000.0);
        if (!_canWait) return false;
        _clock.now += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double, std::milli>(std::min(seconds * 1000.0, inputAfterMs)));
        return true;
    }
    double inputAfterMs = 1e9;
    std::vector<double> waits;  // milliseconds asked for

  private:
    TestClock& _clock;
    bool _canWait;
};

TEST(FramePacing, TheCapIsTheTargetNeverAboveTheDisplay) {
    struct Case {
        int target, display, cap;
    };
    for (const Case& c : {Case{300, 60, 60}, Case{300, 144, 144}, Case{30, 60, 30},
                          Case{-1, 60, 60}, Case{300, 0, 300}, Case{-1, 0, 0}, Case{0, -5, 0}})
        EXPECT_EQ(engine::FrameRateCap(c.target, c.display), c.cap)
            << "target " << c.target << ", display " << c.display;
}

TEST(FramePacing, PresentingTriesAdaptiveVsyncThenVsyncThenNone) {
    using engine::SwapInterval;
    struct Case {
        std::vector<int> accepted;
        SwapInterval chosen;
        std::vector<int> asked;
    };
    const Case cases[] = {
        {{-1, 1, 0}, SwapInterval::Adaptive, {-1}},
        {{1, 0}, SwapInterval::Vsync, {-1, 1}},
        {{0}, SwapInterval::Immediate, {-1, 1, 0}},
        {{}, SwapInterval::Immediate, {-1, 1, 0}},
    };
    for (const Case& c : cases) {
        std::vector<int> asked;
        const SwapInterval chosen = engine::ChooseSwapInterval([&](int n) {
            asked.push_back(n);
            return std::find(c.accepted.begin(), c.accepted.end(), n) != c.accepted.end();
        });
        EXPECT_EQ(chosen, c.chosen);
        EXPECT_EQ(asked, c.asked);
    }
}

// Runs `frames` real-clock frames on the test clock, each working 2 ms.
struct PacedRun {
    PacedRun(int target, int display, bool canWait,
             engine::ClockKind kind = engine::ClockKind::Real)
        : events(clock, canWait), harness({.clock = kind, .realClock = &clock}) {
        harness.GetEngine().AddInputSource(&events);
        Time::SetTargetFrameRate(target);
        harness.GetEngine().SetDisplayRefreshRate(display);
    }
    ~PacedRun() { harness.GetEngine().RemoveInputSource(&events); }
    void Frames(int frames) {
        for (int i = 0; i < frames; ++i) {
            harness.Frames(1);
            clock.now += std::chrono::milliseconds(2);
        }
    }
    TestClock clock;
    TestEvents events;
    EngineHarness harness;
};

TEST(FramePacing, AShownWindowRunsAtTheCapAndNoDisplayMeansNoSleep) {
    struct Case {
        int target, display;
        double frameMs;  // 0: no sleep at all
    };
    for (const Case& c : {Case{300, 60, 1000.0 / 60}, Case{300, 144, 1000.0 / 144},
                          Case{300, 0, 1000.0 / 300}, Case{-1, 0, 0}}) {
        SCOPED_TRACE("target " + std::to_string(c.target) + ", display " +
                     std::to_string(c.display));
        PacedRun run(c.target, c.display, true);
        run.Frames(11);
        EXPECT_TRUE(run.events.waits.empty()) << "a shown window never waits for input";
        if (c.frameMs == 0) {
            EXPECT_TRUE(run.clock.sleeps.empty());
            EXPECT_NEAR(Time::UnscaledDeltaTime() * 1000.0, 2.0, 1e-3) << "as fast as it works";
            continue;
        }
        ASSERT_EQ(run.clock.sleeps.size(), 10u) << "every frame after the first";
        for (double ms : run.clock.sleeps) EXPECT_NEAR(ms, c.frameMs - 2.0, 1e-3);
        EXPECT_NEAR(Time::UnscaledDeltaTime() * 1000.0, c.frameMs, 1e-3);
    }
}

TEST(FramePacing, AHiddenWindowWaitsForInputInsteadOfSpinning) {
    {
        SCOPED_TRACE("the window can wait on its events");
        PacedRun run(300, 60, true);
        run.Frames(2);
        run.harness.GetEngine().SetDisplayHidden(true);
        run.Frames(3);
        ASSERT_EQ(run.events.waits.size(), 3u);
        for (double ms : run.events.waits) EXPECT_NEAR(ms, 250.0 - 2.0, 1e-3);
        EXPECT_EQ(run.clock.sleeps.size(), 1u) << "only the shown frame slept on the clock";
        // Input (the window shown again) cuts the wait short, and the next frame is shown.
        run.events.inputAfterMs = 5;
        run.Frames(1);
        EXPECT_NEAR(Time::UnscaledDeltaTime() * 1000.0, 2.0 + 5.0, 1e-3);
        run.harness.GetEngine().SetDisplayHidden(false);
        run.Frames(2);
        EXPECT_EQ(run.events.waits.size(), 4u);
        EXPECT_NEAR(Time::UnscaledDeltaTime() * 1000.0, 1000.0 / 60, 1e-3);
    }
    {
        SCOPED_TRACE("no source can wait: the clock sleeps the hidden frame out");
        PacedRun run(-1, 0, false);
        run.harness.GetEngine().SetDisplayHidden(true);
        run.Frames(3);
        EXPECT_EQ(run.events.waits.size(), 2u);
        ASSERT_EQ(run.clock.sleeps.size(), 2u);
        for (double ms : run.clock.sleeps) EXPECT_NEAR(ms, 250.0 - 2.0, 1e-3);
    }
    {
        SCOPED_TRACE("the virtual clock (headless runs, tests) never waits");
        PacedRun run(300, 60, true, engine::ClockKind::Virtual);
        run.harness.GetEngine().SetDisplayHidden(true);
        run.Frames(5);
        EXPECT_TRUE(run.events.waits.empty());
        EXPECT_TRUE(run.clock.sleeps.empty());
        EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 1.0f / 60.0f);
    }
}

}  // namespace
