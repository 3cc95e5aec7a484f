// Tweens: easing curves, value tweens in scaled time, delays, completion, kill, end-value changes,
// jumps, sequences of parallel parts, and tweens dying with their targets.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/tween/ease.h"
#include "platform/tween/tweens.h"
#include "support/engine_fixture.h"

namespace {

using engine::Ease;
using engine::GameObject;
using engine::Sequence;
using engine::Time;
using engine::Tween;
using engine::Tweens;
using mztest::EngineTest;

// --- Easing -------------------------------------------------------------------------------------

struct EaseCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    Ease ease;
    float at;
    float expected;
};

class EaseTest : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseTest, HasItsShape) {
    const EaseCase& c = GetParam();
    EXPECT_FLOAT_EQ(engine::Evaluate(c.ease, 0), 0);
    EXPECT_FLOAT_EQ(engine::Evaluate(c.ease, 1), 1);
    EXPECT_FLOAT_EQ(engine::Evaluate(c.ease, -1), 0) << "progress is clamped";
    EXPECT_FLOAT_EQ(engine::Evaluate(c.ease, 2), 1);
    // The expected values are rounded to four decimals, hence the wider tolerance than at the
    // ends.
    EXPECT_NEAR(engine::Evaluate(c.ease, c.at), c.expected, 1e-3f);
}

// QuadInOut is sampled in both halves because each has its own formula: 2 * 0.25 * 0.25 = 0.125 on
// the way in, and 1 - 2 * 0.25 * 0.25 = 0.875 on the way out. The function at the end names each
// test after its case instead of its index.
INSTANTIATE_TEST_SUITE_P(
    Curves, EaseTest,
    ::testing::Values(EaseCase{"Linear", Ease::Linear, 0.3f, 0.3f},
                      EaseCase{"QuadIn", Ease::QuadIn, 0.5f, 0.25f},
                      EaseCase{"QuadOut", Ease::QuadOut, 0.5f, 0.75f},
                      EaseCase{"QuadInOutFirstHalf", Ease::QuadInOut, 0.25f, 0.125f},
                      EaseCase{"QuadInOutSecondHalf", Ease::QuadInOut, 0.75f, 0.875f},
                      EaseCase{"SineInOut", Ease::SineInOut, 0.5f, 0.5f},
                      EaseCase{"ElasticOut", Ease::ElasticOut, 0.5f, 1.0156f},
                      EaseCase{"ElasticIn", Ease::ElasticIn, 0.5f, -0.0156f},
                      EaseCase{"BackOut", Ease::BackOut, 0.5f, 1.0877f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Ease, ElasticAndBackCurvesOvershoot) {
    // Starting at 0 is enough, since the curves begin there. The bounds ask for a visible
    // overshoot, not for an exact peak.
    float outMax = 0, inMin = 0, backMax = 0;
    for (int i = 0; i <= 100; ++i) {
        const float t = static_cast<float>(i) / 100.0f;
        outMax = std::max(outMax, engine::Evaluate(Ease::ElasticOut, t));
        inMin = std::min(inMin, engine::Evaluate(Ease::ElasticIn, t));
        backMax = std::max(backMax, engine::Evaluate(Ease::BackOut, t));
    }
    EXPECT_GT(outMax, 1.2f);
    EXPECT_LT(inMin, -0.2f);
    EXPECT_GT(backMax, 1.05f);
}

// --- Tweens -------------------------------------------------------------------------------------

class TweenTest : public EngineTest {
  protected:
    void SetUp() override {
        // The panel has been through one frame before the test body makes a tween. Tests count
        // frames from there, at 60 to the second.
        go = &harness.CreateObject("Panel");
        harness.Frames(1);
    }
    Tweens& tweens() { return Tweens::Get(); }
    glm::vec3 Scale() const { return go->GetTransform().LocalScale(); }
    GameObject* go = nullptr;
};

TEST_F(TweenTest, LocalScaleRunsInScaledTimeFromTheNextFrameAndCompletesOnce) {
    int completions = 0;
    Tween t = tweens()
                  .LocalScale(go->GetTransform(), glm::vec3(3), 0.5f)
                  .SetEase(Ease::Linear)
                  .OnComplete([&] { ++completions; });
    // The handle reports running at once, although the first movement comes with the next frame.
    EXPECT_TRUE(t.IsRunning());
    EXPECT_FLOAT_EQ(t.Duration(), 0.5f);
    // 15 of 30 frames: halfway from the initial scale 1 to 3 is 2.
    harness.Frames(15);
    EXPECT_NEAR(Scale().x, 2.0f, 1e-4f);
    Time::SetTimeScale(0);
    harness.Frames(30);
    EXPECT_NEAR(Scale().x, 2.0f, 1e-4f) << "frozen while game time stands still";
    Time::SetTimeScale(1);
    // 15 and 14 frames make 29, one short of the end. The 30 frames at time scale 0 added nothing.
    harness.Frames(14);
    EXPECT_TRUE(t.IsRunning());
    EXPECT_EQ(completions, 0);
    harness.Frames(1);
    // Exact equality: the last frame must write the end value itself, not a sum that is nearly
    // there.
    EXPECT_EQ(Scale(), glm::vec3(3)) << "lands exactly on the end value";
    EXPECT_FALSE(t.IsRunning());
    EXPECT_EQ(completions, 1);
    harness.Frames(5);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(tweens().RunningCount(), 0);
}

TEST_F(TweenTest, DefaultEaseIsQuadOut) {
    tweens().LocalMove(go->GetTransform(), {10, 0, 0}, 0.5f);
    harness.Frames(15);
    // At half the time QuadOut has covered 0.75 of the way, so 7.5 of 10; a linear tween would be
    // at 5.
    EXPECT_NEAR(go->GetTransform().LocalPosition().x, 7.5f, 1e-3f);
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayIsOver) {
    go->GetTransform().SetLocalPosition({0, 0, 0});
    Tween t = tweens()
                  .LocalMove(go->GetTransform(), {10, 0, 0}, 0.1f)
                  .SetEase(Ease::Linear)
                  .SetDelay(0.2f);
    // The reported duration includes the delay: 0.2 s of waiting and 0.1 s of movement.
    EXPECT_FLOAT_EQ(t.Duration(), 0.3f);
    harness.Frames(6);
    EXPECT_EQ(go->GetTransform().LocalPosition().x, 0.0f);
    go->GetTransform().SetLocalPosition({4, 0, 0});  // moved while the tween waits
    // Twelve frames make 0.2 s, so the delay has just ended and the start value has been read as
    // 4.
    harness.Frames(6);
    EXPECT_NEAR(go->GetTransform().LocalPosition().x, 4.0f, 1e-3f);
    harness.Frames(3);
    // Half of the movement: from 4, half of the remaining 6, gives 7. A start value read at
    // creation would have given 5.
    EXPECT_NEAR(go->GetTransform().LocalPosition().x, 7.0f, 1e-3f);
    harness.Frames(3);
    EXPECT_EQ(go->GetTransform().LocalPosition().x, 10.0f);
}

TEST_F(TweenTest, KillStopsWhereItIsWithoutCompletion) {
    bool completed = false;
    Tween t = tweens().LocalScale(go->GetTransform(), glm::vec3(0), 0.5f).OnComplete([&] {
        completed = true;
    });
    harness.Frames(10);
    // Taken after ten frames, in mid-movement, so the check below would notice both a snap to the
    // end and a return to the start.
    const glm::vec3 at = Scale();
    t.Kill();
    EXPECT_FALSE(t.IsRunning());
    harness.Frames(40);
    EXPECT_EQ(Scale(), at);
    EXPECT_FALSE(completed);
    t.Kill();  // again: nothing
    EXPECT_FALSE(Tween().IsRunning()) << "an empty handle is not running";
}

TEST_F(TweenTest, TweenDiesQuietlyWithItsTarget) {
    bool completed = false;
    Tween onObject = tweens().LocalScale(go->GetTransform(), glm::vec3(0), 0.5f).OnComplete([&] {
        completed = true;
    });
    GameObject& other = harness.CreateObject("Label");
    // This tween is tied to a component and not to the whole object, so removing the component
    // alone has to end it.
    auto& marker = other.AddComponent<mztest::Recorder>(harness.journal, "label");
    float value = 0;
    Tween onComponent = tweens().Value<float>(
        marker, [&] { return value; }, [&](const float& v) { value = v; }, 1.0f, 0.5f);
    harness.Frames(5);
    engine::Destroy(*go);
    engine::Destroy(marker);
    // Destruction is carried out during the frame, and both tweens are gone by its end.
    harness.Frames(1);
    EXPECT_FALSE(onObject.IsRunning());
    EXPECT_FALSE(onComponent.IsRunning());
    const float frozen = value;
    harness.Frames(40);
    EXPECT_FALSE(completed);
    EXPECT_EQ(value, frozen);
    // A vanished target is a normal end: no completion and no logged error.
    EXPECT_TRUE(harness.Errors().empty());
}

TEST_F(TweenTest, ChangeEndValueKeepsTheStartAndTheTimeRun) {
    go->GetTransform().SetLocalPosition({0, 0, 0});
    Tween lift = tweens().LocalMove(go->GetTransform(), {0, 1, 0}, 0.5f).SetEase(Ease::Linear);
    harness.Frames(15);
    EXPECT_NEAR(go->GetTransform().LocalPosition().y, 0.5f, 1e-4f);
    EXPECT_TRUE(lift.ChangeEndValue(glm::vec3(0, 2, 0)));
    // A new end of another type is refused and leaves the tween on its course.
    EXPECT_FALSE(lift.ChangeEndValue(2.0f)) << "not a float tween";
    harness.Frames(1);
    // Halfway from the same start to the new end: no snap back to the start.
    EXPECT_NEAR(go->GetTransform().LocalPosition().y, 2.0f * 16.0f / 30.0f, 1e-3f);
    // 15, 1 and 14 frames make the original 30: the new end did not prolong the tween.
    harness.Frames(14);
    EXPECT_EQ(go->GetTransform().LocalPosition(), glm::vec3(0, 2, 0)) << "on time, at the new end";
    EXPECT_FALSE(lift.ChangeEndValue(glm::vec3(0, 5, 0))) << "finished";
}

TEST_F(TweenTest, ChangeEndValueBeforeTheStartIsUsedFromTheStart) {
    Tween t = tweens().LocalMove(go->GetTransform(), {1, 0, 0}, 0.1f).SetDelay(0.1f);
    EXPECT_TRUE(t.ChangeEndValue(glm::vec3(-1, 0, 0)));
    // Delay and movement take 12 frames together; the 13th leaves room for rounding.
    harness.Frames(13);
    EXPECT_EQ(go->GetTransform().LocalPosition(), glm::vec3(-1, 0, 0));
}

TEST_F(TweenTest, JumpHopsOverTheWayAndLandsOnTheEnd) {
    glm::vec3 pos{100, 200, 0};
    auto get = [&] { return pos; };
    auto set = [&](const glm::vec3& v) { pos = v; };
    // The numbers after the end point are the hop's height, the count of hops and the duration.
    tweens().Jump(*go, get, set, {160, 280, 0}, 20, 1, 0.5f).SetEase(Ease::Linear);
    harness.Frames(15);
    EXPECT_NEAR(pos.x, 130, 1e-2f);
    // The straight way from 200 to 280 is at 240 halfway, and the hop adds its full height there.
    EXPECT_NEAR(pos.y, 240 + 20, 1e-2f) << "top of the hop halfway";
    harness.Frames(15);
    EXPECT_EQ(pos, glm::vec3(160, 280, 0));

    glm::vec3 p2{0, 0, 0};
    tweens().LocalJump(go->GetTransform(), {4, 0, 0}, 1, 2, 0.5f).SetEase(Ease::Linear);
    // Start and end are the same point, so the value shows the hops alone. 0.4 s is 24 frames, 12
    // for each of the two hops.
    tweens().Jump(
        *go, [&] { return p2; }, [&](const glm::vec3& v) { p2 = v; }, {0, 0, 0}, 2, 2, 0.4f);
    harness.Frames(6);
    // After 6 frames the first hop is half over: 2 * 4 * 0.5 * 0.5 is the full height of 2.
    EXPECT_NEAR(p2.y, 2 * 4 * 0.5f * 0.5f, 1e-3f) << "first of two hops at its top";
    harness.Frames(6);
    EXPECT_NEAR(p2.y, 0, 1e-3f) << "touching down between the hops";
    harness.Frames(30);
    EXPECT_EQ(go->GetTransform().LocalPosition(), glm::vec3(4, 0, 0));
}

TEST_F(TweenTest, ColorAndFadeTweens) {
    glm::vec4 colour{0.2f, 0.4f, 0.6f, 1.0f};
    auto get = [&] { return colour; };
    auto set = [&](const glm::vec4& c) { colour = c; };
    tweens().Fade(*go, get, set, 0.0f, 0.5f).SetEase(Ease::Linear);
    harness.Frames(15);
    EXPECT_NEAR(colour.a, 0.5f, 1e-4f);
    // The fade must read the colour anew and replace only its alpha. Writing back a colour
    // remembered from the start would undo this change.
    colour.r = 0.9f;  // changed by someone else meanwhile: kept
    harness.Frames(15);
    EXPECT_EQ(colour, glm::vec4(0.9f, 0.4f, 0.6f, 0.0f));

    tweens().Color(*go, get, set, {1, 1, 1, 1}, 0.2f);
    harness.Frames(12);
    EXPECT_EQ(colour, glm::vec4(1, 1, 1, 1));
}

TEST_F(TweenTest, TwoTweensOnOneValueEachRunTheirOwnCompletion) {
    int first = 0, second = 0;
    tweens().LocalScale(go->GetTransform(), glm::vec3(0), 0.5f).OnComplete([&] { ++first; });
    tweens().LocalScale(go->GetTransform(), glm::vec3(0), 0.5f).OnComplete([&] { ++second; });
    // One frame more than the 30 needed. The second tween does not replace the first, so both
    // callbacks run.
    harness.Frames(31);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(Scale(), glm::vec3(0));
}

TEST_F(TweenTest, KillAllForTargetTakesOnlyThatTargetsTweensAndParts) {
    GameObject& other = harness.CreateObject("Other");
    Tween a = tweens().LocalScale(go->GetTransform(), glm::vec3(2), 0.5f);
    Tween b = tweens().LocalMove(go->GetTransform(), glm::vec3(2), 0.5f);
    Tween c = tweens().LocalScale(other.GetTransform(), glm::vec3(2), 0.5f);
    Tween partOfGo = tweens().LocalMove(go->GetTransform(), glm::vec3(1), 0.5f);
    Tween partOfOther = tweens().LocalMove(other.GetTransform(), glm::vec3(1), 0.5f);
    // Made without a target, so the sequence does not belong to the panel and can outlive the part
    // that does.
    Sequence s = tweens().NewSequence();
    s.Append(partOfGo).Join(partOfOther);
    // Counts the two free tweens and the part inside the sequence.
    EXPECT_EQ(tweens().KillAll(*go), 3);
    EXPECT_FALSE(a.IsRunning());
    EXPECT_FALSE(b.IsRunning());
    EXPECT_FALSE(partOfGo.IsRunning());
    EXPECT_TRUE(c.IsRunning());
    EXPECT_TRUE(partOfOther.IsRunning());
    EXPECT_TRUE(s.IsRunning());
    EXPECT_EQ(tweens().KillAll(*go), 0);
}

TEST_F(TweenTest, FailingSetterIsLoggedWithItsTargetAndOnlyThatTweenStops) {
    auto get = [] { return 0.0f; };
    // The exception is caught by the tween system, so it neither leaves the frame nor stops the
    // tween made after it.
    Tween bad = tweens().Value<float>(
        *go, get, [](const float&) { throw std::runtime_error("no image"); }, 1.0f, 0.5f);
    Tween good = tweens().LocalScale(go->GetTransform(), glm::vec3(2), 0.5f);
    harness.Frames(2);
    EXPECT_FALSE(bad.IsRunning());
    EXPECT_TRUE(good.IsRunning());
    // Two frames ran but there is one message: the tween was stopped at its first failure.
    ASSERT_EQ(harness.Errors().size(), 1u);
    EXPECT_NE(harness.Errors()[0].find("no image"), std::string::npos);
    EXPECT_NE(harness.Errors()[0].find("\"Panel\""), std::string::npos);
}

TEST_F(TweenTest, TweenMadeInACompletionStartsInTheNextFrame) {
    go->GetTransform().SetLocalPosition({0, 0, 0});
    // Declared outside the callback, so the handle made there can be checked afterwards.
    Tween second;
    tweens().LocalMove(go->GetTransform(), {1, 0, 0}, 0.1f).OnComplete([&] {
        second = tweens().LocalMove(go->GetTransform(), {1, 1, 0}, 0.1f).SetEase(Ease::Linear);
    });
    harness.Frames(6);
    EXPECT_EQ(go->GetTransform().LocalPosition(), glm::vec3(1, 0, 0));
    EXPECT_TRUE(second.IsRunning());
    // Three of six frames give 0.5. Had the new tween already advanced in the frame that made it,
    // four would have run and the value would be about 0.67.
    harness.Frames(3);
    EXPECT_NEAR(go->GetTransform().LocalPosition().y, 0.5f, 1e-4f);
}

// --- Sequences ----------------------------------------------------------------------------------

TEST_F(TweenTest, SequenceOfParallelPartsWithAStartDelay) {
    // A floating hit text: a jump, a growth and a late fade, all starting together.
    glm::vec3 pos{0, 0, 0};
    glm::vec4 colour{1, 1, 1, 1};
    const float duration = 0.5f;
    Sequence s = tweens().NewSequence(*go);
    // The sequence is still empty, so the joined parts start at 0. Insert takes a start time
    // counted from the beginning of the sequence: the fade begins at 0.25 s, lasts 0.2 s and ends
    // at 0.45 s.
    s.Join(tweens().Jump(
               *go, [&] { return pos; }, [&](const glm::vec3& v) { pos = v; }, {50, 80, 0}, 20, 1,
               duration))
        .Join(tweens().LocalScale(go->GetTransform(), glm::vec3(1.2f), duration))
        .Insert(duration * 0.5f,
                tweens()
                    .Fade(
                        *go, [&] { return colour; }, [&](const glm::vec4& c) { colour = c; }, 0,
                        duration / 2.5f)
                    .SetEase(Ease::Linear));
    bool done = false;
    s.OnComplete([&] {
        done = true;
        // Destroys the sequence's own target from its completion callback, which the sequence has
        // to withstand.
        engine::Destroy(*go);
    });
    // The length is set by the part that ends last. The fade is over at 0.45 s and adds nothing.
    EXPECT_FLOAT_EQ(s.Duration(), 0.5f);
    EXPECT_EQ(tweens().RunningCount(), 1) << "parts run inside the sequence only";

    harness.Frames(12);  // 0.2 s
    EXPECT_EQ(colour.a, 1.0f) << "the fade waits for its start";
    EXPECT_GT(pos.y, 0.0f);
    EXPECT_GT(Scale().x, 1.0f);
    harness.Frames(9);  // 0.35 s
    // The fade is 0.1 s into its 0.2 s.
    EXPECT_NEAR(colour.a, 0.5f, 1e-3f);
    harness.Frames(6);  // 0.45 s
    EXPECT_EQ(colour.a, 0.0f);
    EXPECT_FALSE(done);
    harness.Frames(3);  // 0.5 s
    EXPECT_TRUE(done);
    EXPECT_EQ(pos, glm::vec3(50, 80, 0));
    EXPECT_FALSE(s.IsRunning());
    // The panel is gone within the same batch of frames that completed the sequence.
    EXPECT_EQ(harness.ActiveScene().Find("Panel"), nullptr);
}

TEST_F(TweenTest, AppendedPartsRunOneAfterAnother) {
    std::vector<std::string> order;
    go->GetTransform().SetLocalPosition({0, 0, 0});
    // The parts lie end to end: the move until 0.1 s, a pause until 0.2 s, the scale until 0.3 s.
    Sequence s = tweens().NewSequence();
    s.Append(tweens().LocalMove(go->GetTransform(), {1, 0, 0}, 0.1f).OnComplete([&] {
         order.push_back("move");
     }))
        .AppendInterval(0.1f)
        .Append(tweens().LocalScale(go->GetTransform(), glm::vec3(2), 0.1f).OnComplete([&] {
            order.push_back("scale");
        }))
        .OnComplete([&] { order.push_back("sequence"); });
    EXPECT_FLOAT_EQ(s.Duration(), 0.3f);
    harness.Frames(6);
    EXPECT_EQ(order, (std::vector<std::string>{"move"}));
    EXPECT_EQ(Scale(), glm::vec3(1)) << "the scale has not begun";
    // Eleven frames are about 0.18 s, still before the scale's start.
    harness.Frames(5);
    EXPECT_EQ(Scale(), glm::vec3(1)) << "still in the pause";
    harness.Frames(7);
    // When the last part and the sequence end in the same frame, the part's callback comes first.
    EXPECT_EQ(order, (std::vector<std::string>{"move", "scale", "sequence"}));
    EXPECT_EQ(Scale(), glm::vec3(2));
}

TEST_F(TweenTest, SequenceWithATargetDiesWithItAndOneWithoutRunsOn) {
    GameObject& part = harness.CreateObject("Part");
    bool ownedDone = false, freeDone = false;
    // The two sequences are crossed on purpose. This one is tied to "Part" but moves the panel;
    // the other has no target but moves "Part".
    Sequence owned = tweens().NewSequence(part);
    owned.Append(tweens().LocalMove(go->GetTransform(), {1, 0, 0}, 0.2f)).OnComplete([&] {
        ownedDone = true;
    });
    Sequence free = tweens().NewSequence();
    free.Append(tweens().LocalMove(part.GetTransform(), {1, 0, 0}, 0.2f)).OnComplete([&] {
        freeDone = true;
    });
    engine::Destroy(part);
    harness.Frames(20);
    // The tween inside still had a living target, so it was the sequence's own target that ended
    // it.
    EXPECT_FALSE(owned.IsRunning());
    EXPECT_FALSE(ownedDone);
    EXPECT_TRUE(freeDone) << "its part died with its target; the sequence itself ran its time";
}

TEST_F(TweenTest, APartBelongsToOneSequence) {
    Tween part = tweens().LocalMove(go->GetTransform(), {1, 0, 0}, 0.1f);
    Sequence a = tweens().NewSequence();
    Sequence b = tweens().NewSequence();
    a.Append(part);
    // The part already belongs to the first sequence, so this is refused with an error, as is
    // adding a sequence to itself below. A part with two owners would be advanced twice in a
    // frame.
    b.Append(part);
    a.Append(a);
    EXPECT_EQ(harness.Errors().size(), 2u);
    // The refused calls changed neither length.
    EXPECT_FLOAT_EQ(a.Duration(), 0.1f);
    EXPECT_FLOAT_EQ(b.Duration(), 0.0f);
}

TEST_F(TweenTest, NestedSequencesAndKillingASequenceStopsItsParts) {
    Sequence inner = tweens().NewSequence();
    inner.Append(tweens().LocalScale(go->GetTransform(), glm::vec3(2), 0.2f).SetEase(Ease::Linear));
    Sequence outer = tweens().NewSequence();
    // The inner sequence starts at 0.1 s, and its 0.2 s count towards the outer length.
    outer.AppendInterval(0.1f).Append(inner);
    EXPECT_FLOAT_EQ(outer.Duration(), 0.3f);
    harness.Frames(12);
    // At 0.2 s the inner sequence is 0.1 s into its 0.2 s, so the scale is halfway between 1 and
    // 2.
    EXPECT_NEAR(Scale().x, 1.5f, 1e-3f);
    // Killing the outer sequence reaches the tween two levels down, which stays where it is
    // instead of jumping to its end.
    outer.Kill();
    harness.Frames(20);
    EXPECT_NEAR(Scale().x, 1.5f, 1e-3f);
    EXPECT_FALSE(inner.IsRunning()) << "killed with the sequence it belongs to";
}

}  // namespace
