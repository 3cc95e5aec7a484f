// Frame time on the virtual and the real clock: scaling, the fixed step, the frame cap, the frame
// order of the phases.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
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

}  // namespace
