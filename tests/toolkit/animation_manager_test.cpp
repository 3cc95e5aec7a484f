/*
 * Tests the animation manager template through two small managers, whose Play stores the enum
 * value and sends a number derived from it to the animator's "AnimationId" integer. The tests
 * follow that number to the animator and back, keep two managers on separate objects apart, and
 * run one manager with no animator at all.
 */
#include <gtest/gtest.h>

#include "platform/anim/animator.h"
#include "support/engine_fixture.h"
#include "toolkit/animation/animation_manager_base.h"

namespace {

// The values are written out because Play casts them to the number the animator gets: Victory
// arrives as 2.
enum class KickerAnimation { Idle = 0, Kick = 1, Victory = 2 };
enum class CrowdAnimation { Sit = 0, Cheer = 5 };

// Concrete managers of two animation types: each plays its value through the shared parameter.
class KickerAnimations : public MzAnimationManagerBase<KickerAnimation> {
  public:
    int updates = 0;
    KickerAnimations() {
        // The base's update hook is used for counting; it captures `this`, so it must not outlive
        // the component.
        onUpdate = [this] { ++updates; };
    }
    void Play(KickerAnimation animationToPlay) override {
        // Stored separately from the animator's parameter, so it changes even when there is no
        // animator to drive.
        CurrentAnimation = animationToPlay;
        SetAnimationId(static_cast<int>(animationToPlay));
    }
};
class CrowdAnimations : public MzAnimationManagerBase<CrowdAnimation> {
  public:
    void Play(CrowdAnimation animationToPlay) override {
        CurrentAnimation = animationToPlay;
        // The factor makes this mapping differ from the kicker's: Cheer is 5 and arrives as 50, so
        // the number is up to each manager's Play.
        SetAnimationId(static_cast<int>(animationToPlay) * 10);
    }
};

class AnimationManagerTest : public mztest::EngineTest {};

TEST_F(AnimationManagerTest, PlayDrivesTheAnimationIdParameter) {
    auto& go = harness.CreateObject("Kicker");
    auto& animator = go.AddComponent<engine::Animator>();
    auto& manager = go.AddComponent<KickerAnimations>();
    manager.animator = &animator;
    EXPECT_EQ(manager.Animator(), &animator);

    manager.Play(KickerAnimation::Victory);
    EXPECT_EQ(manager.CurrentAnimation, KickerAnimation::Victory);
    // Read once from the animator by name and once through the manager; both must give the same 2.
    EXPECT_EQ(animator.GetInteger("AnimationId"), 2);
    EXPECT_EQ(manager.GetAnimationId(), 2);

    manager.SetRootMotion(true);
    EXPECT_TRUE(animator.applyRootMotion);
    manager.SetRootMotion(false);
    EXPECT_FALSE(animator.applyRootMotion);
}

TEST_F(AnimationManagerTest, ManagersOfDifferentTypesShareOnlyTheParameterName) {
    // The template is instantiated for two enums, yet the identifier must depend on the
    // parameter's name alone.
    EXPECT_EQ(MzAnimationManagerBase<KickerAnimation>::AnimationId(),
              engine::Animator::StringToHash("AnimationId"));
    EXPECT_EQ(MzAnimationManagerBase<CrowdAnimation>::AnimationId(),
              MzAnimationManagerBase<KickerAnimation>::AnimationId());

    auto& a = harness.CreateObject("Kicker");
    auto& kickerAnimator = a.AddComponent<engine::Animator>();
    auto& kicker = a.AddComponent<KickerAnimations>();
    kicker.animator = &kickerAnimator;
    auto& b = harness.CreateObject("Crowd");
    auto& crowdAnimator = b.AddComponent<engine::Animator>();
    auto& crowd = b.AddComponent<CrowdAnimations>();
    crowd.animator = &crowdAnimator;

    kicker.Play(KickerAnimation::Kick);
    crowd.Play(CrowdAnimation::Cheer);
    // Each object has its own animator, so 1 and 50 stand side by side although both are stored
    // under the same name.
    EXPECT_EQ(kicker.GetAnimationId(), 1);
    EXPECT_EQ(crowd.GetAnimationId(), 50);
    EXPECT_EQ(kicker.CurrentAnimation, KickerAnimation::Kick);
    EXPECT_EQ(crowd.CurrentAnimation, CrowdAnimation::Cheer);
}

TEST_F(AnimationManagerTest, OnUpdateRunsOncePerFrameAndNoAnimatorIsHarmless) {
    auto& go = harness.CreateObject("Kicker");
    auto& manager = go.AddComponent<KickerAnimations>();
    // The component exists before the first frame, and that frame counts too: four frames, four
    // updates.
    harness.Frames(4);
    EXPECT_EQ(manager.updates, 4);
    manager.Play(KickerAnimation::Kick);
    // Kick would be 1, but with no animator to hold it the id reads as 0, while the manager still
    // remembers the animation.
    EXPECT_EQ(manager.GetAnimationId(), 0);
    EXPECT_EQ(manager.CurrentAnimation, KickerAnimation::Kick);
}

}  // namespace
