#pragma once
// The procedural animations of the primitive characters: "Idle", "Kick", "Victory" and "Defeat".
// They pose the parts "Body" (hip pivot; lifting it lifts the whole figure), "Head", "LeftArm",
// "RightArm", "LeftLeg" and "RightLeg" (shoulder and hip pivots, limbs hanging down -Y, the
// character facing +Z).

#include "platform/anim/animation_clip.h"

namespace engine {

class Animator;

class CharacterAnimations {
  public:
    static AnimationClip Idle();  // loops: breathing and a slight sway
    static AnimationClip
    Kick();  // once: wind-up, strike, recover; a short step forward as root motion
    static AnimationClip Victory();  // loops: jumping with both arms up
    static AnimationClip Defeat();   // once and holds: head down, shoulders slumped

    // Adds the four states; "Kick" returns to "Idle" when done. The default state is "Idle".
    static void AddStates(Animator& animator);
};

}  // namespace engine
