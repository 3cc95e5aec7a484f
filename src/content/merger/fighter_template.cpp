#include "content/merger/fighter_template.h"

#include <cmath>

#include "content/merger/fighter_brain.h"
#include "content/merger/fighter_feel.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/physics/layer_mask.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/sprites.h"
#include "toolkit/health/health.h"
#include "toolkit/health/health_bar.h"
#include "toolkit/health/hittable_point.h"
#include "toolkit/navigation/navmesh_agent_controller.h"

namespace content {

namespace {

// A bar 1 m wide over the head on a world-space canvas (100 canvas units a metre), turned to the
// camera: a dark back, the side's colour for the health left.
engine::GameObject& BuildHealthBar(engine::GameObject& root, float at, Side side,
                                   MzHealth& health) {
    auto& go = root.CreateChild("Health Bar");
    go.GetTransform().SetLocalPosition({0, at, 0});
    go.GetTransform().SetLocalScale(glm::vec3(0.01f));
    auto& canvas = go.AddComponent<engine::Canvas>();
    canvas.renderMode = engine::RenderMode::WorldSpace;
    canvas.GetRectTransform().SetSizeDelta({100, 16});
    go.AddComponent<FacingCamera>();

    auto& back = engine::RectTransform::CreateChild(go, "Back");
    back.Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {6, 6});
    auto& backImage = back.GetGameObject().AddComponent<engine::Image>();
    backImage.SetSprite(engine::Sprites::Pill(), engine::Sprites::PillBorder());
    backImage.borderScale = 0.12f;
    backImage.color = {0.05f, 0.07f, 0.15f, 0.8f};
    backImage.raycastTarget = false;

    auto& fill = engine::RectTransform::CreateChild(go, "Fill");
    fill.Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto& fillImage = fill.GetGameObject().AddComponent<engine::Image>();
    fillImage.type = engine::ImageType::Filled;
    fillImage.fillMethod = engine::FillMethod::Horizontal;
    fillImage.fillOrigin = engine::FillOrigin::Left;
    fillImage.color = side == Side::Player ? glm::vec4(0.3f, 0.85f, 0.35f, 1)
                                           : glm::vec4(0.95f, 0.25f, 0.2f, 1);
    fillImage.raycastTarget = false;

    auto& bar = go.AddComponent<MzHealthBar>();
    bar.health = &health;
    bar.filler = &fillImage;
    // Unhurt fighters show no bar (the fighter's feel shows it at the first blow).
    go.SetActive(false);
    return go;
}

}  // namespace

FighterStats StatsFor(SportKit sport, int level) {
    // Each level is a little more than twice the one below, so a merge always pays: one level 2
    // beats the two level 1 it was made of, in a straight fight.
    const float grow = std::pow(2.15f, static_cast<float>(level - 1));
    switch (sport) {
        // A boxer strikes quickest and hardest up close; a basketball player reaches furthest.
        case SportKit::Punching: return {100 * grow, 13 * grow, 2.5f, 0.95f};
        case SportKit::BasketBall: return {110 * grow, 18 * grow, 2.1f, 1.35f};
        case SportKit::Football: break;
    }
    return {105 * grow, 16 * grow, 2.3f, 1.15f};
}

engine::Template FighterTemplate(SportKit sport, int level, Side side) {
    return [sport, level, side](engine::GameObject& go) {
        go.Name = side == Side::Player ? "Player Fighter" : "Enemy Fighter";
        go.Layer = engine::LayerMask::NameToLayer("Units") < 0
                       ? 0
                       : engine::LayerMask::NameToLayer("Units");
        AthleteBody body = BuildAthlete(go, sport, level, side);
        const FighterStats stats = StatsFor(sport, level);
        const float scale = LevelScale(level);
        auto& health = go.AddComponent<MzHealth>();
        health.initialHealth = stats.health;
        health.maxHealth = stats.health;
        auto& chest = go.CreateChild("Chest");
        chest.GetTransform().SetLocalPosition({0, body.height * 0.62f, 0});
        go.AddComponent<MzHittablePoint>().hittablePoint = &chest.GetTransform();
        engine::GameObject& bar = BuildHealthBar(go, body.height + 0.72f, side, health);

        auto& agent = go.AddComponent<engine::NavMeshAgent>();
        agent.speed = stats.speed;
        agent.radius = 0.28f + 0.12f * scale;
        agent.height = body.height;
        agent.acceleration = 12.0f;
        agent.angularSpeed = 540.0f;
        agent.stoppingDistance = stats.reach * 0.85f;
        auto& navigation = go.AddComponent<MzNavmeshAgentController>();
        navigation.agent = &agent;

        auto& brain = go.AddComponent<FighterBrain>();
        brain.side = side;
        brain.stats = stats;
        brain.strike = Strike(sport);
        brain.health = &health;
        brain.navigation = &navigation;
        brain.animator = body.animator;
        brain.hittable = go.GetComponent<MzHittablePoint>();

        auto& feel = go.AddComponent<FighterFeel>();
        feel.animator = body.animator;
        feel.figure = &body.figure->GetTransform();
        feel.hitPoint = &body.badge->GetTransform();
        feel.badge = body.badge;
        feel.healthBar = &bar;
        feel.ring = body.ring;
        health.onRemoveHealth.Add(&feel, &FighterFeel::OnHit);
        health.onZeroHealth.Add(&feel, &FighterFeel::OnDown);
    };
}

}  // namespace content
