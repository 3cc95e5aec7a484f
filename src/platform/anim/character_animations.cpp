/*
 * Builds four clips whose poses are computed from formulas instead of stored keyframes. Each
 * sample function receives a time already wrapped or clamped to the clip and sets offsets and
 * rotations relative to the parts' rest transforms. Head and limbs are children of Body, so its
 * motion carries them and their angles add to its own. AddStates hands the clips to an animator.
 */
#include "platform/anim/character_animations.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/anim/animator.h"

namespace engine {

namespace {

constexpr float kTau = glm::two_pi<float>();

// For a limb hanging down -Y, a positive angle swings it back and a negative one forward; for the
// upright body, positive leans forward.
glm::quat Rx(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(1, 0, 0));
}
// Positive turns a hanging limb towards +X, the right arm's side, so mirrored limbs take opposite
// signs.
glm::quat Rz(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1));
}

// Eases in and out with zero slope at both ends; 0.25 gives 0.156. The clamp makes times past the
// span hold at 1.
float Smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// Piecewise smooth curve through (time, value) keys.
float Keys(float t, std::initializer_list<std::pair<float, float>> keys) {
    // Needs at least one key, in ascending time; outside the range the nearest end value holds.
    // For Kick's leg at 0.38 s, halfway from 55 at 0.32 to -75 at 0.44, the result is -10 degrees.
    auto prev = *keys.begin();
    if (t <= prev.first) return prev.second;
    for (const auto& k : keys) {
        if (t <= k.first) {
            const float u = (t - prev.first) / std::max(1e-6f, k.first - prev.first);
            return glm::mix(prev.second, k.second, Smooth(u));
        }
        prev = k;
    }
    return prev.second;
}

PartPose Rot(const glm::quat& q) {
    PartPose p;
    p.rotation = q;
    return p;
}

}  // namespace

AnimationClip CharacterAnimations::Idle() {
    AnimationClip c;
    c.name = "Idle";
    c.length = 2.0f;
    c.loop = true;
    c.sample = [len = c.length](float t, Pose& pose) {
        // One turn per clip. The sines below use whole multiples of it, so the pose at the end
        // meets the start and the loop shows no jump.
        const float ph = t / len * kTau;
        PartPose body;
        body.offset.y = 0.012f * std::sin(ph * 2);
        body.rotation = Rz(1.2f * std::sin(ph));
        pose.Set("Body", body);
        pose.Set("Head", Rot(Rx(2.5f * std::sin(ph * 2 + 0.6f)) * Rz(-1.5f * std::sin(ph))));
        pose.Set("LeftArm", Rot(Rz(-6.0f - 2.0f * std::sin(ph * 2)) * Rx(3.0f * std::sin(ph))));
        pose.Set("RightArm", Rot(Rz(6.0f + 2.0f * std::sin(ph * 2)) * Rx(-3.0f * std::sin(ph))));
        pose.Set("LeftLeg", Rot(Rz(-1.5f)));
        pose.Set("RightLeg", Rot(Rz(1.5f)));
    };
    return c;
}

AnimationClip CharacterAnimations::Kick() {
    AnimationClip c;
    c.name = "Kick";
    c.length = 0.9f;
    c.loop = false;
    c.sample = [](float t, Pose& pose) {
        // Wind-up to 0.32 s, strike at 0.42 s (the ball leaves about then), recover by 0.9 s.
        const float leg =
            Keys(t, {{0.0f, 0.0f}, {0.32f, 55.0f}, {0.44f, -75.0f}, {0.6f, -60.0f}, {0.9f, 0.0f}});
        const float lean = Keys(t, {{0.0f, 0.0f}, {0.32f, 6.0f}, {0.44f, -10.0f}, {0.9f, 0.0f}});
        const float arms = Keys(t, {{0.0f, 0.0f}, {0.32f, 1.0f}, {0.6f, 0.8f}, {0.9f, 0.0f}});
        PartPose body;
        body.rotation = Rx(lean);
        body.offset.y = -0.03f * arms;
        pose.Set("Body", body);
        pose.Set("RightLeg", Rot(Rx(leg)));
        pose.Set("LeftLeg", Rot(Rx(-8.0f * arms)));
        pose.Set("LeftArm", Rot(Rz(-40.0f * arms) * Rx(-35.0f * arms)));
        pose.Set("RightArm", Rot(Rz(35.0f * arms) * Rx(25.0f * arms)));
        pose.Set("Head", Rot(Rx(12.0f * arms)));
    };
    // The root moves 0.25 forward by 0.6 s, passing 0.125 at 0.3 s, then stays put for the rest of
    // the clip.
    c.rootMotion = [](float t) { return glm::vec3(0, 0, 0.25f * Smooth(t / 0.6f)); };
    return c;
}

AnimationClip CharacterAnimations::Victory() {
    AnimationClip c;
    c.name = "Victory";
    c.length = 0.8f;
    c.loop = true;
    c.sample = [len = c.length](float t, Pose& pose) {
        const float u = t / len;
        // Half a sine: on the ground at both ends of the loop and highest at 0.4 s.
        const float hop = std::sin(u * glm::pi<float>());
        PartPose body;
        body.offset.y = 0.38f * hop;
        body.rotation = Rx(-4.0f * hop);
        pose.Set("Body", body);
        const float wave = 12.0f * std::sin(u * kTau);
        // At 150 degrees from hanging, the arms point up and outwards; the opposite signs mirror
        // them.
        pose.Set("LeftArm", Rot(Rz(-150.0f - wave)));
        pose.Set("RightArm", Rot(Rz(150.0f + wave)));
        pose.Set("LeftLeg", Rot(Rx(-20.0f * hop) * Rz(-4.0f)));
        pose.Set("RightLeg", Rot(Rx(-20.0f * hop) * Rz(4.0f)));
        pose.Set("Head", Rot(Rx(-10.0f * hop)));
    };
    return c;
}

AnimationClip CharacterAnimations::Defeat() {
    AnimationClip c;
    c.name = "Defeat";
    c.length = 1.2f;
    c.loop = false;
    c.sample = [](float t, Pose& pose) {
        // Fully slumped at 0.8 s. The sigh starts from zero at that moment, so it joins without a
        // step.
        const float s = Smooth(t / 0.8f);
        // A slow sigh once slumped.
        const float sigh = 0.01f * std::sin(std::max(0.0f, t - 0.8f) * 5.0f);
        PartPose body;
        body.offset.y = -0.09f * s + sigh;
        body.rotation = Rx(22.0f * s);
        pose.Set("Body", body);
        pose.Set("Head", Rot(Rx(32.0f * s)));
        pose.Set("LeftArm", Rot(Rx(-14.0f * s) * Rz(4.0f * s)));
        pose.Set("RightArm", Rot(Rx(-14.0f * s) * Rz(-4.0f * s)));
        // The legs turn against the body's 22 degree lean, leaving them only 4 degrees off
        // upright.
        pose.Set("LeftLeg", Rot(Rx(-18.0f * s)));
        pose.Set("RightLeg", Rot(Rx(-18.0f * s)));
    };
    return c;
}

void CharacterAnimations::AddStates(Animator& animator) {
    animator.AddState(Idle());
    // The follow-up is looked up by name when the clip ends, so the order of these calls does not
    // matter.
    animator.AddState(Kick(), "Idle", 0.2f);
    animator.AddState(Victory());
    animator.AddState(Defeat());
    animator.defaultState = "Idle";
}

}  // namespace engine
