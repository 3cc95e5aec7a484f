#include "content/merger/sport_figure.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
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
using P = engine::PrimitiveType;

// The athlete's own parts, each one mesh with a sub-mesh per colour; made once for the run.
struct FigureMeshes {
    // Torso (shirt), head (skin) and headband.
    engine::MeshPtr body =
        CombineParts("Athlete Body", {{P::Capsule, {0, 1.18f, 0}, {0.46f, 0.3f, 0.3f}, {}, 0},
                                      {P::Sphere, {0, 1.68f, 0}, glm::vec3(0.3f), {}, 1},
                                      {P::Cylinder, {0, 1.76f, 0}, {0.31f, 0.035f, 0.31f}, {}, 2}});
    // A boxer's arm ends in a big glove.
    engine::MeshPtr gloved =
        CombineParts("Boxer Arm", {{P::Capsule, {0, -0.26f, 0}, {0.11f, 0.26f, 0.11f}, {}, 0},
                                   {P::Sphere, {0, -0.58f, 0.02f}, glm::vec3(0.19f), {}, 1}});
};

// Built at the first call and kept for the run.
const FigureMeshes& Meshes() {
    static const FigureMeshes meshes;
    return meshes;
}

// One shared material per colour: a board of units and an army of fighters draw from a handful.
engine::MaterialPtr Paint(const glm::vec4& colour) {
    // The key is the exact colour, so equal colours share one material and changing that material
    // would recolour every figure painted with it.
    static std::map<std::tuple<float, float, float, float>, engine::MaterialPtr> cache;
    auto& slot = cache[{colour.r, colour.g, colour.b, colour.a}];
    if (!slot) slot = engine::Material::Create("Athlete", colour);
    return slot;
}

// Smoothstep: flat at both ends, with 0.25 giving about 0.16 and 0.5 giving 0.5. The clamp lets
// callers pass times before the start or after the end of a move.
float Ease(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// The default rotation is the identity; glm's constructor takes w first.
engine::PartPose Shift(glm::vec3 by, glm::quat q = glm::quat(1, 0, 0, 0)) {
    engine::PartPose p;
    p.offset = by;
    p.rotation = q;
    return p;
}

// Where the ball sits at rest, in the figure's space: at the right foot, or in the right hand.
constexpr glm::vec3 kFootBall{0.1f, 0.13f, 0.42f};
constexpr glm::vec3 kHandBall{0.34f, 0.72f, 0.28f};

// One sine cycle fills the 1.6 s, so the loop closes without a jump.
engine::AnimationClip Idle(SportKit sport) {
    engine::AnimationClip clip{"Idle", 1.6f, true};
    clip.sample = [sport](float t, engine::Pose& pose) {
        const float s = std::sin(t / 1.6f * glm::two_pi<float>());
        pose.Set("Body", Shift({0, 0.015f * s, 0}));
        if (sport == SportKit::Punching) {
            // Guard up, rocking on the toes.
            pose.Set("ArmL", Turn(AboutX(-70.0f + 4.0f * s) * AboutZ(-18.0f)));
            pose.Set("ArmR", Turn(AboutX(-62.0f - 4.0f * s) * AboutZ(18.0f)));
            // The absolute value gives two bounces in each loop and never sinks the body below its
            // rest height.
            pose.Set("Body", Shift({0, 0.03f * std::abs(s), 0}));
        } else {
            pose.Set("ArmL", Turn(AboutZ(-5.0f - 2.0f * s)));
            // A negative turn about X brings a hanging arm forward, here towards the ball held in
            // front of the right hand.
            pose.Set("ArmR", Turn(AboutX(sport == SportKit::BasketBall ? -35.0f : 0.0f) *
                                  AboutZ(5.0f + 2.0f * s)));
        }
    };
    return clip;
}

engine::AnimationClip Walk(SportKit sport) {
    constexpr float kLength = 0.6f;
    engine::AnimationClip clip{"Walk", kLength, true};
    clip.sample = [sport](float t, engine::Pose& pose) {
        const float ph = t / kLength * glm::two_pi<float>();
        const float swing = std::sin(ph);
        pose.Set("Body", Shift({0, 0.04f * std::abs(std::cos(ph)), 0}, AboutX(6.0f)));
        pose.Set("LegL", Turn(AboutX(32.0f * swing)));
        pose.Set("LegR", Turn(AboutX(-32.0f * swing)));
        if (sport == SportKit::Punching) {
            pose.Set("ArmL", Turn(AboutX(-70.0f - 8.0f * swing) * AboutZ(-18.0f)));
            pose.Set("ArmR", Turn(AboutX(-62.0f + 8.0f * swing) * AboutZ(18.0f)));
        } else if (sport == SportKit::BasketBall) {
            // Dribbling: the hand pats the ball down twice a stride.
            const float pat = std::abs(std::sin(ph));
            pose.Set("ArmL", Turn(AboutX(-25.0f * swing) * AboutZ(-6.0f)));
            pose.Set("ArmR", Turn(AboutX(-30.0f + 14.0f * pat) * AboutZ(6.0f)));
            pose.Set("Prop", Shift({0, -0.55f * (1 - pat), 0}));
        } else {
            // Dribbling: the ball rolls ahead of the feet.
            pose.Set("ArmL", Turn(AboutX(-28.0f * swing) * AboutZ(-6.0f)));
            pose.Set("ArmR", Turn(AboutX(28.0f * swing) * AboutZ(6.0f)));
            pose.Set("Prop", Shift({0, 0, 0.08f * std::sin(ph * 2)}, AboutX(t / kLength * 360.0f)));
        }
    };
    return clip;
}

engine::AnimationClip Attack(SportKit sport) {
    const StrikeTiming timing = Strike(sport);
    engine::AnimationClip clip{"Attack", timing.length, false};
    switch (sport) {
        case SportKit::Football:
            // A volley: wind-up, the strike drives the ball into the opponent and it rolls back.
            clip.sample = [](float t, engine::Pose& pose) {
                const float back = Bump(t, 0.0f, 0.3f);
                const float strike = Bump(t, 0.2f, 0.55f);
                pose.Set("LegR", Turn(AboutX(45.0f * back - 80.0f * strike)));
                pose.Set("LegL", Turn(AboutX(-10.0f * strike)));
                pose.Set("ArmL", Turn(AboutX(-50.0f * strike) * AboutZ(-25.0f * strike)));
                pose.Set("ArmR", Turn(AboutZ(35.0f * strike)));
                pose.Set("Body", Turn(AboutX(-8.0f * strike)));
                pose.Set("Prop", Shift({0, 0.25f * Bump(t, 0.3f, 0.7f), 0.9f * Bump(t, 0.3f, 0.7f)},
                                       AboutX(t * 900.0f)));
            };
            break;
        case SportKit::Punching:
            // A one-two: left jab, right cross.
            clip.sample = [](float t, engine::Pose& pose) {
                const float jab = Bump(t, 0.0f, 0.28f);
                const float cross = Bump(t, 0.22f, 0.55f);
                pose.Set("ArmL", Turn(AboutX(-70.0f - 25.0f * jab) * AboutZ(-18.0f + 14.0f * jab)));
                pose.Set("ArmR",
                         Turn(AboutX(-62.0f - 32.0f * cross) * AboutZ(18.0f - 16.0f * cross)));
                pose.Set("Body", Shift({0, 0, 0.12f * cross}, AboutX(6.0f * cross)));
                pose.Set("LegL", Turn(AboutX(-14.0f * cross)));
                pose.Set("LegR", Turn(AboutX(12.0f * cross)));
            };
            break;
        case SportKit::BasketBall:
            // A jump and a two-handed slam of the ball onto the opponent.
            clip.sample = [](float t, engine::Pose& pose) {
                const float up = Bump(t, 0.0f, 0.6f);
                const float raise = Ease(t / 0.3f) * (1 - Ease((t - 0.35f) / 0.2f));
                const float slam = Bump(t, 0.3f, 0.65f);
                pose.Set("Body", Shift({0, 0.35f * up, 0}, AboutX(10.0f * slam)));
                pose.Set("ArmL", Turn(AboutX(-165.0f * raise - 70.0f * slam) * AboutZ(-8.0f)));
                pose.Set("ArmR", Turn(AboutX(-165.0f * raise - 70.0f * slam) * AboutZ(8.0f)));
                pose.Set("LegL", Turn(AboutX(25.0f * up)));
                pose.Set("LegR", Turn(AboutX(25.0f * up)));
                pose.Set("Prop",
                         Shift({-0.3f * (raise + slam), 0.35f * up + 1.1f * raise + 0.3f * slam,
                                0.2f * slam - 0.1f * raise}));
            };
            break;
    }
    return clip;
}

engine::AnimationClip Fall() {
    engine::AnimationClip clip{"Fall", 0.9f, false};
    clip.sample = [](float t, engine::Pose& pose) {
        // Knocked backwards: a stagger, then the whole figure tips over its heels onto the ground.
        const float stagger = Bump(t, 0.0f, 0.25f);
        // Stays 0 until 0.12 s and reaches 1 at 0.62 s, just when the small bounce begins. It then
        // remains 1, so the clip ends with the figure lying down.
        const float tip = Ease((t - 0.12f) / 0.5f);
        const float bounce = 0.04f * Bump(t, 0.62f, 0.8f);
        pose.Set("Body", Shift({0, 0.12f * tip + bounce, -0.15f * stagger - 0.25f * tip},
                               AboutX(-84.0f * tip + 8.0f * stagger)));
        pose.Set("ArmL", Turn(AboutX(-60.0f * tip) * AboutZ(-50.0f * tip)));
        pose.Set("ArmR", Turn(AboutX(-60.0f * tip) * AboutZ(50.0f * tip)));
        pose.Set("LegL", Turn(AboutX(-20.0f * tip)));
        pose.Set("LegR", Turn(AboutX(10.0f * tip)));
        pose.Set("Prop", Shift({0.2f * tip, -0.1f * tip, 0.5f * tip}));
    };
    return clip;
}

// One hop per loop, with the sine at zero at both ends so that repeats join on the ground; the
// ball hops by the same height as the body.
engine::AnimationClip Cheer() {
    engine::AnimationClip clip{"Cheer", 0.7f, true};
    clip.sample = [](float t, engine::Pose& pose) {
        const float hop = std::abs(std::sin(t / 0.7f * glm::pi<float>()));
        pose.Set("Body", Shift({0, 0.3f * hop, 0}));
        pose.Set("ArmL", Turn(AboutZ(-155.0f + 15.0f * hop)));
        pose.Set("ArmR", Turn(AboutZ(155.0f - 15.0f * hop)));
        pose.Set("LegL", Turn(AboutX(20.0f * hop)));
        pose.Set("LegR", Turn(AboutX(20.0f * hop)));
        pose.Set("Prop", Shift({0, 0.3f * hop, 0}));
    };
    return clip;
}

}  // namespace

StrikeTiming Strike(SportKit sport) {
    switch (sport) {
        case SportKit::Football:
            return {0.75f, 0.38f};
        case SportKit::Punching:
            return {0.6f, 0.36f};
        case SportKit::BasketBall:
            return {0.8f, 0.5f};
    }
    return {0.75f, 0.38f};
}

void DrawSportBall(engine::GameObject& go, SportKit sport) {
    static const engine::MeshPtr football = engine::Primitives::MakeSphere(0.13f, 14, 10);
    static const engine::MeshPtr basketball = engine::Primitives::MakeSphere(0.15f, 14, 10);
    // A boxer has no ball: the object is left undrawn.
    if (sport == SportKit::Punching) return;
    const bool foot = sport == SportKit::Football;
    Draw(go, foot ? football : basketball,
         {Paint(foot ? glm::vec4(0.97f, 0.97f, 0.97f, 1) : glm::vec4(0.95f, 0.45f, 0.1f, 1))});
    // Must follow Draw, which provides the renderer fetched here.
    go.GetComponent<engine::MeshRenderer>()->castShadows = false;
}

engine::Animator& BuildSportFigure(engine::GameObject& root, const FigureLook& look) {
    const auto shirt = Paint(look.shirt);
    const auto skin = Paint(look.skin);
    const auto boots = Paint({0.12f, 0.12f, 0.14f, 1});

    engine::GameObject& body = Part(root, "Body", {0, 0, 0});
    Draw(body, Meshes().body, {shirt, skin, Paint(look.headband)});
    const bool boxer = look.sport == SportKit::Punching;
    HangLimbs(body, {Paint(look.shorts), skin, boots, shirt, boxer ? Paint(look.gloves) : skin},
              boxer ? Meshes().gloved : nullptr);

    if (look.sport != SportKit::Punching)
        DrawSportBall(Part(root, "Prop", look.sport == SportKit::Football ? kFootBall : kHandBall),
                      look.sport);

    auto& animator = root.AddComponent<engine::Animator>();
    animator.AddState(Idle(look.sport));
    animator.AddState(Walk(look.sport));
    animator.AddState(Attack(look.sport), "Idle");
    animator.AddState(Fall());
    animator.AddState(Cheer());
    animator.defaultState = "Idle";
    return animator;
}

}  // namespace content
