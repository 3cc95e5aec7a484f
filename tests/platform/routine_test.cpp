// Timed routines (eager start, every kind of wait, stopping) and delayed calls by operation name.

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/routine.h"
#include "platform/core/time.h"
#include "support/engine_fixture.h"

namespace {

using engine::Routine;
using engine::RoutineHandle;
using engine::Time;
using mztest::EngineTest;
using mztest::Journal;
using mztest::Recorder;
using Lines = std::vector<std::string>;

// Steps an engine frame by frame and compares a journal with exact lines to pin down when
// coroutine routines and named delayed calls run. Helper coroutines stamp steps with the frame
// count, so "resumed@7" fixes both order and timing. The fixture creates a host, runs one frame
// and clears the journal, so test bodies begin at frame 1. Time advances by a sixtieth of a second
// per frame: a 0.1 second wait begun at frame 1 spans 6 frames and ends at frame 7. The
// delayed-call fixture reuses that host and binds operations to it by name.
std::string At(const char* what) {
    return std::string(what) + "@" + std::to_string(Time::FrameCount());
}

// Records the frame of each step, so waits can be measured in frames.
template <class Wait>
Routine WaitOnce(Journal& j, Wait wait) {
    j.Add(At("begin"));
    // The wait is a by-value parameter, so the coroutine frame keeps its own copy and a temporary
    // passed by the caller may die once the start call returns.
    co_await wait;
    j.Add(At("resumed"));
}

// Takes the condition by reference, so the caller's WaitUntil must outlive the wait. The tests
// keep it in a local declared before the frames are stepped.
Routine WaitFor(Journal& j, const engine::WaitUntil& until) {
    j.Add(At("begin"));
    co_await until;
    j.Add(At("resumed"));
}

// Counts before it waits, so the start call itself adds one: after n further frames the count is n
// + 1. It never returns, so only a stop, or the end of its host or engine, ends it.
Routine EveryFrame(Journal&, int& count) {
    while (true) {
        ++count;
        co_await engine::WaitForFrame{};
    }
}

// The wait comes by reference so that several routines can share one object. The name comes by
// value because the coroutine still needs it after the first wait, when the caller's argument may
// be gone.
Routine TwoSteps(Journal& j, const engine::WaitForSeconds& wait, std::string name) {
    j.Add(name + " first");
    co_await wait;
    j.Add(name + At(" second"));
}

class RoutineTest : public EngineTest {
  protected:
    void SetUp() override {
        host = &harness.CreateRecorder("host");
        // Moves the host past its first frame, and the clear below drops whatever that logged, so
        // the expected lines hold only what a test causes.
        harness.Frames(1);
        harness.journal.Clear();
    }
    Journal& j() { return harness.journal; }
    Recorder* host = nullptr;
};

TEST_F(RoutineTest, RunsEagerlyUpToItsFirstWaitInsideTheStartCall) {
    RoutineHandle h = host->StartRoutine(WaitOnce(j(), engine::WaitForFrame{}));
    EXPECT_EQ(j().Lines(), (Lines{"begin@1"}));
    EXPECT_TRUE(h);
    // The handle is still set after the routine ends, so whether it runs has to be asked of the
    // engine.
    EXPECT_TRUE(harness.GetEngine().RoutineRunning(h));
    harness.Frames(1);
    EXPECT_EQ(j().Lines(), (Lines{"begin@1", "resumed@2"}));
    EXPECT_FALSE(harness.GetEngine().RoutineRunning(h));
}

TEST_F(RoutineTest, RoutineWithoutWaitsFinishesInsideTheStartCall) {
    // Gets the journal as a parameter, not a capture: a coroutine frame copies its parameters,
    // while captures stay in the lambda object and die with it.
    auto done = [](Journal& jr) -> Routine {
        jr.Add("ran");
        co_return;
    };
    RoutineHandle h = host->StartRoutine(done(j()));
    EXPECT_EQ(j().Lines(), (Lines{"ran"}));
    // With no wait to suspend on, the body has already reached its end when the handle comes back.
    EXPECT_FALSE(harness.GetEngine().RoutineRunning(h));
    harness.Frames(1);
}

struct WaitCase {
    const char* name;
    // Builds a fresh routine on each call, because a coroutine object stands for one run and
    // cannot sit in the parameter table ready-made.
    std::function<Routine(Journal&)> make;
    int frames;  // frames from the start frame to the resume frame
};

// Adds parameters to the existing fixture, so each wait case gets the same host and cleared
// journal.
class RoutineWaitTest : public RoutineTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(RoutineWaitTest, ResumesAfterItsWait) {
    harness.Frames(2);  // start away from frame 0
    const std::uint64_t start = harness.Frame();
    host->StartRoutine(GetParam().make(j()));
    // Runs 5 frames beyond the due one, so a late resume is logged with its real frame number
    // instead of just being absent.
    harness.Frames(GetParam().frames + 5);
    // The start frame is 3 here, one from the fixture plus two above, so OneFrame expects
    // "resumed@4" and HalfSecondScaled "resumed@33". ZeroSeconds still costs one frame, as a wait
    // does not resume inside the start call.
    const std::string expected = "resumed@" + std::to_string(start + GetParam().frames);
    EXPECT_EQ(j().Lines(), (Lines{"begin@" + std::to_string(start), expected}));
}

INSTANTIATE_TEST_SUITE_P(
    Waits, RoutineWaitTest,
    ::testing::Values(
        WaitCase{"OneFrame", [](Journal& j) { return WaitOnce(j, engine::WaitForFrame{}); }, 1},
        WaitCase{"HalfSecondScaled",
                 [](Journal& j) { return WaitOnce(j, engine::WaitForSeconds{0.5f}); }, 30},
        WaitCase{"HalfSecondReal",
                 [](Journal& j) { return WaitOnce(j, engine::WaitForSecondsRealtime{0.5f}); }, 30},
        WaitCase{"ZeroSeconds", [](Journal& j) { return WaitOnce(j, engine::WaitForSeconds{0}); },
                 1},
        WaitCase{"TenthOfASecond",
                 [](Journal& j) { return WaitOnce(j, engine::WaitForSeconds{0.1f}); }, 6}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoutineTest, WaitUntilResumesInTheFrameItsConditionHolds) {
    bool open = false;
    // Opens the condition from an update in frame 5. The resume is expected in that same frame, so
    // conditions have to be tested after updates; testing them earlier would give "resumed@6".
    host->onUpdate = [&](Recorder&) {
        if (Time::FrameCount() == 5) open = true;
    };
    const engine::WaitUntil until{[&] { return open; }};
    host->StartRoutine(WaitFor(j(), until));
    harness.Frames(6);
    EXPECT_EQ(j().Lines(), (Lines{"begin@1", "resumed@5"}));
}

TEST_F(RoutineTest, WaitsForAnotherRoutineToFinish) {
    auto outer = [](Journal& jr, Recorder& h) -> Routine {
        RoutineHandle inner = h.StartRoutine(WaitOnce(jr, engine::WaitForSeconds{0.1f}));
        // Awaiting a handle suspends until that routine has ended. The inner one starts at frame 1
        // and ends 6 frames later, and the outer one must go on in that same frame 7, not in the
        // next.
        co_await inner;
        jr.Add(At("outer done"));
    };
    host->StartRoutine(outer(j(), *host));
    harness.Frames(10);
    EXPECT_EQ(j().Lines(), (Lines{"begin@1", "resumed@7", "outer done@7"}))
        << "in the frame the inner one ends";
}

// Each routine must measure from its own start, so the shared object can hold the length but no
// progress. 0.25 seconds is 15 frames: "a" goes from frame 1 to 16, "b" from frame 7 to 22.
TEST_F(RoutineTest, OneWaitObjectIsSharedByRoutinesStartedAtDifferentTimes) {
    static const engine::WaitForSeconds quarter{0.25f};
    host->StartRoutine(TwoSteps(j(), quarter, "a"));
    harness.Frames(6);
    host->StartRoutine(TwoSteps(j(), quarter, "b"));
    harness.Frames(30);
    EXPECT_EQ(j().Lines(), (Lines{"a first", "b first", "a second@16", "b second@22"}));
}

TEST_F(RoutineTest, LoopingRoutineResumesOncePerFrame) {
    int count = 0;
    host->StartRoutine(EveryFrame(j(), count));
    EXPECT_EQ(count, 1);
    harness.Frames(10);
    EXPECT_EQ(count, 11);
}

TEST_F(RoutineTest, StopByHandleStopsOnlyThatRoutine) {
    int a = 0, b = 0;
    RoutineHandle ha = host->StartRoutine(EveryFrame(j(), a));
    RoutineHandle hb = host->StartRoutine(EveryFrame(j(), b));
    EXPECT_NE(ha, hb);
    harness.Frames(2);
    host->StopRoutine(ha);
    EXPECT_FALSE(harness.GetEngine().RoutineRunning(ha));
    harness.Frames(3);
    // One count at the start plus two frames gives 3, and the stop freezes it there. The other
    // routine goes on for three more frames and reaches 6.
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 6);
    host->StopAllRoutines();
    harness.Frames(2);
    EXPECT_EQ(b, 6);
}

TEST_F(RoutineTest, RoutineStoppingItselfFromInsideEndsAtItsNextWait) {
    RoutineHandle self;
    auto body = [](Journal& jr, Recorder& h, RoutineHandle& me) -> Routine {
        // This wait lets the start call return and fill in the handle. Without it the body would
        // read the handle reference while it is still empty.
        co_await engine::WaitForFrame{};
        // Stopping the routine that is running does not cut it off mid-step: the code up to the
        // next wait still executes, so "after stop" is logged and "never" is not.
        h.StopRoutine(me);
        jr.Add("after stop");
        co_await engine::WaitForFrame{};
        jr.Add("never");
    };
    self = host->StartRoutine(body(j(), *host, self));
    harness.Frames(4);
    EXPECT_EQ(j().Lines(), (Lines{"after stop"}));
}

TEST_F(RoutineTest, DeactivatingOrDestroyingTheHostStopsItsRoutines) {
    int count = 0;
    host->StartRoutine(EveryFrame(j(), count));
    harness.Frames(2);
    host->GetGameObject().SetActive(false);
    harness.Frames(2);
    host->GetGameObject().SetActive(true);
    harness.Frames(2);
    // One count at the start and two frames before the deactivation make 3. Reactivating the
    // object does not revive the stopped routine.
    EXPECT_EQ(count, 3) << "a deactivated host's routines do not come back";

    Recorder& other = harness.CreateRecorder("other");
    int otherCount = 0;
    other.StartRoutine(EveryFrame(j(), otherCount));
    // Destruction takes effect at the end of the next frame, so the routine counts once at the
    // start and once in that frame. The reference to the component is dead after the frames below.
    engine::Destroy(other.GetGameObject());
    harness.Frames(3);
    EXPECT_EQ(otherCount, 2) << "resumed once more in the frame whose end destroys it";
}

TEST_F(RoutineTest, DeactivatingAParentStopsRoutinesOfChildren) {
    engine::GameObject& child = host->GetGameObject().CreateChild("Child");
    Recorder& r = child.AddComponent<Recorder>(j(), "child");
    int count = 0;
    r.StartRoutine(EveryFrame(j(), count));
    // Only the parent is switched off, yet the child's routine stops too, leaving just the count
    // made inside the start call.
    host->GetGameObject().SetActive(false);
    harness.Frames(3);
    EXPECT_EQ(count, 1);
}

TEST_F(RoutineTest, DisablingTheHostComponentKeepsItsRoutinesRunning) {
    int count = 0;
    host->StartRoutine(EveryFrame(j(), count));
    // Disabling the component is weaker than deactivating its object: the routine keeps going and
    // counts 1 + 3.
    host->SetEnabled(false);
    harness.Frames(3);
    EXPECT_EQ(count, 4);
}

TEST_F(RoutineTest, ScaledWaitsFreezeAtTimeScaleZeroWhileRealTimeWaitsGoOn) {
    host->StartRoutine(TwoSteps(j(), engine::WaitForSeconds{0.5f}, "scaled"));
    auto real = [](Journal& jr) -> Routine {
        co_await engine::WaitForSecondsRealtime{0.5f};
        jr.Add(At("real done"));
    };
    host->StartRoutine(real(j()));
    // Set after both routines have begun at frame 1, so the two waits have the same start and
    // differ only in the clock they follow.
    Time::SetTimeScale(0);
    const double frozen = Time::TimeSinceStart();
    harness.Seconds(2);
    EXPECT_EQ(j().Lines(), (Lines{"scaled first", "real done@31"}));
    EXPECT_EQ(Time::TimeSinceStart(), frozen);
    Time::SetTimeScale(1);
    harness.Seconds(0.6);
    // Two seconds at scale zero bring the frame count to 121 with no scaled time gone. The full 30
    // frames of the scaled wait then follow, ending at frame 151.
    EXPECT_EQ(j().Lines().back(), "scaled second@151");
}

TEST_F(RoutineTest, ExceptionInARoutineIsLoggedWithItsHostAndEndsIt) {
    auto bad = [](Journal& jr) -> Routine {
        // Puts the throw into a later resume, so the exception arises while the engine steps
        // frames and not inside the start call.
        co_await engine::WaitForFrame{};
        jr.Add("throwing");
        throw std::runtime_error("routine failed");
    };
    RoutineHandle h = host->StartRoutine(bad(j()));
    harness.Frames(3);
    EXPECT_FALSE(harness.GetEngine().RoutineRunning(h));
    const auto errors = harness.Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("routine failed"), std::string::npos);
    EXPECT_NE(errors[0].find("\"host\""), std::string::npos);
}

TEST_F(RoutineTest, ThrowingWaitConditionIsLoggedAndEndsTheRoutine) {
    // The return type must be spelled out: a body that only throws would be deduced as void, which
    // does not fit a condition.
    const engine::WaitUntil until{[]() -> bool { throw std::runtime_error("bad condition"); }};
    RoutineHandle h = host->StartRoutine(WaitFor(j(), until));
    harness.Frames(2);
    EXPECT_FALSE(harness.GetEngine().RoutineRunning(h));
    ASSERT_EQ(harness.Errors().size(), 1u);
    EXPECT_NE(harness.Errors()[0].find("bad condition"), std::string::npos);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectIsAnErrorAndRunsNothing) {
    host->GetGameObject().SetActive(false);
    RoutineHandle h = host->StartRoutine(WaitOnce(j(), engine::WaitForFrame{}));
    EXPECT_FALSE(h);
    // Calling the coroutine function only creates a suspended routine. The body runs once the host
    // accepts it, so a refused start logs no "begin".
    EXPECT_TRUE(j().Matching("begin").empty());
    EXPECT_EQ(harness.Errors().size(), 1u);
}

TEST_F(RoutineTest, RoutinesStartedInsideRoutinesAndStepsRun) {
    int count = 0;
    auto spawner = [](Journal& jr, Recorder& h, int& c) -> Routine {
        for (int i = 0; i < 3; ++i) {
            co_await engine::WaitForFrame{};
            h.StartRoutine(EveryFrame(jr, c));
        }
    };
    host->StartRoutine(spawner(j(), *host, count));
    // Covers frames 2 to 5, so the first spawned routine counts in all four. The total of 9 also
    // needs a routine started during a resume to wait for the next frame; a second resume in its
    // start frame would give 12.
    harness.Frames(4);
    // Started at frames 2, 3 and 4, each counting once on start and once per later frame.
    EXPECT_EQ(count, 4 + 3 + 2);
}

// --- Delayed calls ------------------------------------------------------------------------------

class DelayedCallTest : public RoutineTest {
  protected:
    // The base version has to run first, since it creates the host that the operations are bound
    // to.
    void SetUp() override {
        RoutineTest::SetUp();
        host->Bind("Kick", [this] { j().Add(At("Kick")); });
        host->Bind("DoRealtime", [this] { j().Add(At("DoRealtime")); });
    }
};

TEST_F(DelayedCallTest, CallsTheNamedOperationOnceAfterTheDelay) {
    host->Invoke("Kick", 0.3f);
    EXPECT_TRUE(host->IsInvoking("Kick"));
    EXPECT_FALSE(host->IsInvoking("DoRealtime"));
    harness.Frames(30);
    // 0.3 seconds is 18 frames counted from frame 1. The run goes on to frame 31, so a repeated
    // call would show up as a second line.
    EXPECT_EQ(j().Lines(), (Lines{"Kick@19"}));
    EXPECT_FALSE(host->IsInvoking("Kick"));
}

TEST_F(DelayedCallTest, CountsScaledTime) {
    host->Invoke("Kick", 0.1f);
    Time::SetTimeScale(0);
    harness.Frames(30);
    EXPECT_TRUE(j().Lines().empty());
    Time::SetTimeScale(0.5f);
    harness.Frames(12);
    // Nothing elapses up to frame 31. At half speed 0.1 scaled seconds take 12 frames instead of
    // 6, hence frame 43.
    EXPECT_EQ(j().Lines(), (Lines{"Kick@43"}));
}

TEST_F(DelayedCallTest, RunInDueOrderAndCanBeCancelled) {
    host->Invoke("Kick", 0.2f);
    host->Invoke("DoRealtime", 0.1f);
    host->Invoke("Kick", 0.1f);
    harness.Frames(8);
    // The calls due at frame 7 run in the order they were requested, ahead of the first "Kick",
    // which is due at frame 13. Several pending calls may share a name.
    EXPECT_EQ(j().Take(), (Lines{"DoRealtime@7", "Kick@7"}));
    // Cancels by name the call still due at frame 13. The form without a name, used below, drops
    // every pending call of the host.
    host->CancelInvoke("Kick");
    harness.Frames(10);
    EXPECT_TRUE(j().Lines().empty());

    host->Invoke("Kick", 0.1f);
    host->Invoke("DoRealtime", 0.1f);
    host->CancelInvoke();
    harness.Frames(10);
    EXPECT_TRUE(j().Lines().empty());
}

TEST_F(DelayedCallTest, UnknownOperationIsAnErrorLine) {
    host->Invoke("Nope", 0);
    harness.Frames(2);
    EXPECT_TRUE(j().Lines().empty());
    ASSERT_EQ(harness.Errors().size(), 1u);
    EXPECT_NE(harness.Errors()[0].find("\"Nope\""), std::string::npos);
    // The return value tells whether an operation is bound under that name.
    EXPECT_FALSE(host->CallOperation("Nope"));
    EXPECT_TRUE(host->CallOperation("Kick"));
}

TEST_F(DelayedCallTest, DestroyedHostGetsNoCall) {
    host->Invoke("Kick", 0.1f);
    // The host is gone by the end of frame 2, well before the call falls due at frame 7.
    engine::Destroy(host->GetGameObject());
    harness.Frames(10);
    EXPECT_TRUE(j().Matching("Kick").empty());
}

TEST_F(DelayedCallTest, OperationThatThrowsIsLoggedAndLaterCallsStillRun) {
    host->Bind("Bad", [] { throw std::runtime_error("bad call"); });
    host->Invoke("Bad", 0.1f);
    // Due in the same frame as the throwing call and queued behind it, so it only runs if the
    // exception is caught for each call separately.
    host->Invoke("Kick", 0.1f);
    harness.Frames(8);
    EXPECT_EQ(j().Lines(), (Lines{"Kick@7"}));
    ASSERT_EQ(harness.Errors().size(), 1u);
    EXPECT_NE(harness.Errors()[0].find("bad call"), std::string::npos);
}

}  // namespace
