#include "content/tictactoe/kicker_template.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"

namespace content {

namespace {

engine::GameObject& Part(engine::GameObject& parent, const char* name, glm::vec3 at) {
    engine::GameObject& go = parent.CreateChild(name);
    go.GetTransform().SetLocalPosition(at);
    return go;
}

void Mesh(engine::GameObject& parent, const char* name, engine::PrimitiveType shape, glm::vec3 at,
          glm::vec3 scale, const engine::MaterialPtr& material) {
    engine::GameObject& go = Part(parent, name, at);
    go.GetTransform().SetLocalScale(scale);
    go.AddComponent<engine::MeshRenderer>(shape, material);
}

glm::quat AboutX(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(1, 0, 0));
}
glm::quat AboutZ(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1));
}

// 0 at the edges of [a, b], 1 in its middle, smooth in between.
float Bump(float t, float a, float b) {
    if (t <= a || t >= b) return 0.0f;
    return std::sin((t - a) / (b - a) * glm::pi<float>());
}

engine::PartPose Turn(glm::quat q) {
    engine::PartPose p;
    p.rotation = q;
    return p;
}

}  // namespace

engine::Animator& BuildKicker(engine::GameObject& root, const KickerLook& look) {
    const auto shirt = engine::Material::Create("Shirt", look.shirt);
    const auto shorts = engine::Material::Create("Shorts", look.shorts);
    const auto skin = engine::Material::Create("Skin", look.skin);
    const auto boots = engine::Material::Create("Boots", {0.1f, 0.1f, 0.12f, 1.0f});

    engine::GameObject& body = Part(root, "Body", {0, 0, 0});
    Mesh(body, "Torso", engine::PrimitiveType::Capsule, {0, 1.18f, 0}, {0.46f, 0.3f, 0.3f}, shirt);
    Mesh(body, "Head", engine::PrimitiveType::Sphere, {0, 1.68f, 0}, glm::vec3(0.3f), skin);
    // Limbs hang from pivots at the hips and shoulders, so turning a pivot swings the limb.
    for (const auto& [name, x] : {std::pair{"LegL", -0.12f}, std::pair{"LegR", 0.12f}}) {
        engine::GameObject& leg = Part(body, name, {x, 0.86f, 0});
        Mesh(leg, "Thigh", engine::PrimitiveType::Cylinder, {0, -0.22f, 0}, {0.16f, 0.22f, 0.16f},
             shorts);
        Mesh(leg, "Shin", engine::PrimitiveType::Cylinder, {0, -0.6f, 0}, {0.12f, 0.2f, 0.12f},
             skin);
        Mesh(leg, "Boot", engine::PrimitiveType::Cube, {0, -0.82f, 0.05f}, {0.13f, 0.08f, 0.26f},
             boots);
    }
    for (const auto& [name, x] : {std::pair{"ArmL", -0.31f}, std::pair{"ArmR", 0.31f}}) {
        engine::GameObject& arm = Part(body, name, {x, 1.42f, 0});
        Mesh(arm, "Sleeve", engine::PrimitiveType::Capsule, {0, -0.28f, 0}, {0.11f, 0.28f, 0.11f},
             shirt);
    }

    auto& animator = root.AddComponent<engine::Animator>();

    engine::AnimationClip idle{"Idle", 1.6f, true};
    idle.sample = [](float t, engine::Pose& pose) {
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
    kick.sample = [](float t, engine::Pose& pose) {
        const float back = Bump(t, 0.0f, 0.32f);
        const float strike = Bump(t, 0.22f, 0.6f);
        pose.Set("LegR", Turn(AboutX(45.0f * back - 80.0f * strike)));
        pose.Set("LegL", Turn(AboutX(-10.0f * strike)));
        pose.Set("ArmL", Turn(AboutX(-50.0f * strike) * AboutZ(-25.0f * strike)));
        pose.Set("ArmR", Turn(AboutZ(35.0f * strike)));
        engine::PartPose lean;
        lean.rotation = AboutX(-8.0f * strike);
        pose.Set("Body", lean);
    };
    animator.AddState(kick, "Idle");

    engine::AnimationClip victory{"Victory", 0.7f, true};
    victory.sample = [](float t, engine::Pose& pose) {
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

    // Head down, shoulders slumped; the last pose is held.
    engine::AnimationClip defeat{"Defeat", 0.8f, false};
    defeat.sample = [](float t, engine::Pose& pose) {
        const float k = std::min(t / 0.5f, 1.0f);
        engine::PartPose slump;
        slump.offset = {0, -0.06f * k, 0};
        slump.rotation = AboutX(14.0f * k);
        pose.Set("Body", slump);
        engine::PartPose head;
        head.rotation = AboutX(30.0f * k);
        head.offset = {0, -0.03f * k, 0.05f * k};
        pose.Set("Head", head);
        pose.Set("ArmL", Turn(AboutX(12.0f * k) * AboutZ(-2.0f)));
        pose.Set("ArmR", Turn(AboutX(12.0f * k) * AboutZ(2.0f)));
    };
    animator.AddState(defeat);

    animator.defaultState = "Idle";
    return animator;
}

}  // namespace content
