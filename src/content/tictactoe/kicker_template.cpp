#include "content/tictactoe/kicker_template.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "content/common/mesh_parts.h"
#include "content/figure/figure_parts.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"

namespace content {

namespace {

using namespace figure;

// Torso and head, one mesh with a sub-mesh per colour; made once for the run.
const engine::MeshPtr& BodyMesh() {
    static const engine::MeshPtr body = CombineParts(
        "Kicker Body", {{engine::PrimitiveType::Capsule, {0, 1.18f, 0}, {0.46f, 0.3f, 0.3f}, {}, 0},
                        {engine::PrimitiveType::Sphere, {0, 1.68f, 0}, glm::vec3(0.3f), {}, 1}});
    return body;
}

}  // namespace

engine::Animator& BuildKicker(engine::GameObject& root, const KickerLook& look) {
    const auto shirt = engine::Material::Create("Shirt", look.shirt);
    const auto shorts = engine::Material::Create("Shorts", look.shorts);
    const auto skin = engine::Material::Create("Skin", look.skin);
    const auto boots = engine::Material::Create("Boots", {0.1f, 0.1f, 0.12f, 1.0f});

    engine::GameObject& body = Part(root, "Body", {0, 0, 0});
    // The material order follows the sub-mesh numbers in BodyMesh: 0 is the torso, 1 the head.
    Draw(body, BodyMesh(), {shirt, skin});
    HangLimbs(body, {shorts, skin, boots, shirt, skin});

    auto& animator = root.AddComponent<engine::Animator>();

    engine::AnimationClip idle{"Idle", 1.6f, true};
    idle.sample = [](float t, engine::Pose& pose) {
        // One sine period lasts exactly the clip's 1.6 seconds, so the loop closes without a jump.
        // At t = 0.4, s is 1: the body is 0.015 up and the arms are 6 degrees out.
        const float s = std::sin(t / 1.6f * glm::two_pi<float>());
        engine::PartPose breathe;
        breathe.offset = {0, 0.015f * s, 0};
        pose.Set("Body", breathe);
        pose.Set("ArmL", Turn(AboutZ(-4.0f - 2.0f * s)));
        pose.Set("ArmR", Turn(AboutZ(4.0f + 2.0f * s)));
    };
    animator.AddState(idle);

    // Wind-up until the launch 0.3 seconds in, the strike, then back to rest.
    engine::AnimationClip kick{"Kick", 0.7f, false};
    // Copied out of the look because the sampler is stored in the animator and outlives this call.
    const bool left = look.leftFooted;
    kick.sample = [left](float t, engine::Pose& pose) {
        // The wind-up and strike windows overlap from 0.22 to 0.32 seconds, so the leg swings from
        // one into the other without pausing at rest.
        const float back = Bump(t, 0.0f, 0.32f);
        const float strike = Bump(t, 0.22f, 0.6f);
        // Mirrors the arm turns. Outward is negative about Z for the left arm and positive for the
        // right, so a left-footed kick needs the signs flipped.
        const float side = left ? -1.0f : 1.0f;
        pose.Set(left ? "LegL" : "LegR", Turn(AboutX(45.0f * back - 80.0f * strike)));
        pose.Set(left ? "LegR" : "LegL", Turn(AboutX(-10.0f * strike)));
        // The opposite arm swings forward for balance.
        pose.Set(left ? "ArmR" : "ArmL",
                 Turn(AboutX(-50.0f * strike) * AboutZ(-25.0f * side * strike)));
        pose.Set(left ? "ArmL" : "ArmR", Turn(AboutZ(35.0f * side * strike)));
        engine::PartPose lean;
        lean.rotation = AboutX(-8.0f * strike);
        pose.Set("Body", lean);
    };
    animator.AddState(kick, "Idle");

    engine::AnimationClip victory{"Victory", 0.7f, true};
    victory.sample = [](float t, engine::Pose& pose) {
        // Half a sine wave per 0.7 second loop: the figure is on the ground at both ends and 0.32
        // up at 0.35 seconds.
        const float hop = std::abs(std::sin(t / 0.7f * glm::pi<float>()));
        engine::PartPose jump;
        jump.offset = {0, 0.32f * hop, 0};
        pose.Set("Body", jump);
        pose.Set("ArmL", Turn(AboutZ(-155.0f + 15.0f * hop)));
        pose.Set("ArmR", Turn(AboutZ(155.0f - 15.0f * hop)));
        pose.Set("LegL", Turn(AboutX(20.0f * hop)));
        pose.Set("LegR", Turn(AboutX(20.0f * hop)));
    };
    animator.AddState(victory);

    // Bent forward, arms hanging; the last pose is held.
    engine::AnimationClip defeat{"Defeat", 0.8f, false};
    defeat.sample = [](float t, engine::Pose& pose) {
        // Reaches 1 at 0.5 seconds and stays there, so the last 0.3 seconds are still. At 0.25
        // seconds the body is bent by 12 degrees.
        const float k = std::min(t / 0.5f, 1.0f);
        engine::PartPose slump;
        slump.offset = {0, -0.06f * k, 0};
        slump.rotation = AboutX(24.0f * k);
        pose.Set("Body", slump);
        pose.Set("ArmL", Turn(AboutX(12.0f * k) * AboutZ(-2.0f)));
        pose.Set("ArmR", Turn(AboutX(12.0f * k) * AboutZ(2.0f)));
    };
    animator.AddState(defeat);

    animator.defaultState = "Idle";
    return animator;
}

}  // namespace content
