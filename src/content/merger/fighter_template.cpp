#include "content/merger/fighter_template.h"

#include "content/merger/fighter_feel.h"
#include "content/merger/merger_layer.h"
#include "content/merger/unit_templates.h"
#include "modes/merger/fight/fight_projectile.h"
#include "modes/merger/fight/merger_fighter.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/nav/nav_mesh_agent.h"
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

// A level 1 fighter's health and the damage it deals a second; both grow x2.5 a level (the
// fighter's square law keeps one merged unit stronger than the two it was made of). Tuned so the
// first merge level's fight, a merged level 2 against a level 1, lasts about ten seconds of blows.
constexpr float kBaseHealth = 450.0f;
constexpr float kDamagePerSecond = 20.0f;

// How high over the head the badge and the health bar float (metres).
constexpr float kBadgeOver = 0.45f;
constexpr float kBarOver = 1.0f;

// A bar 1 m wide over the head on a world-space canvas (100 canvas units a metre), turned to the
// camera: a dark back, the team's colour for the health left.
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
    fillImage.color = SideColour(side);
    fillImage.raycastTarget = false;

    auto& bar = go.AddComponent<MzHealthBar>();
    bar.health = &health;
    bar.filler = &fillImage;
    // Unhurt fighters show no bar (the fighter's feel shows it at the first blow).
    go.SetActive(false);
    return go;
}

// The ball a footballer kicks or a basketball player throws at its rival, at the striker's size.
engine::Template BallTemplate(SportKit sport, int level) {
    // Sport and level are captured by value, because the ball is built long after this function
    // has returned.
    return [sport, level](engine::GameObject& go) {
        go.Name = "Fight Ball";
        go.GetTransform().SetLocalScale(glm::vec3(LevelScale(level)));
        DrawSportBall(go, sport);
        // A kick flies low, a throw goes up in a lob.
        go.AddComponent<MzFightProjectile>().arc = sport == SportKit::BasketBall ? 0.35f : 0.12f;
    };
}

}  // namespace

engine::Template FighterTemplate(SportKit sport, int level, Side side) {
    return [sport, level, side](engine::GameObject& go) {
        go.Name = side == Side::Player ? "Player Fighter" : "Enemy Fighter";
        go.Layer = MergerLayer("Units");
        AthleteBody body = BuildAthlete(go, sport, level, side);
        const float scale = LevelScale(level);
        auto& health = go.AddComponent<MzHealth>();
        auto& chest = go.CreateChild("Chest");
        chest.GetTransform().SetLocalPosition({0, body.height * 0.62f, 0});
        go.AddComponent<MzHittablePoint>().hittablePoint = &chest.GetTransform();
        // Seen from above, what floats over the head closes up on the screen: on the pitch the
        // badge (a little smaller than a unit's) and the bar stand apart enough to stay clear of
        // the head and of each other, and the numbers of the blows start over the bar.
        body.badge->GetTransform().SetLocalPosition({0, body.height + kBadgeOver, 0});
        body.badge->GetTransform().SetLocalScale(glm::vec3(0.8f));
        engine::GameObject& bar = BuildHealthBar(go, body.height + kBarOver, side, health);
        auto& over = go.CreateChild("Hit Point");
        over.GetTransform().SetLocalPosition({0, body.height + kBarOver + 0.25f, 0});

        // The sport's rhythm, its blows landing when the figure's strike does.
        auto& fighter = go.AddComponent<MzMergerFighter>();
        fighter.side = side == Side::Player ? FightSide::Player : FightSide::Enemy;
        fighter.level = level;
        fighter.sport = ToSports(sport);
        fighter.baseHealth = kBaseHealth;
        fighter.baseDamagePerSecond = kDamagePerSecond;
        const MzFightRhythm rhythm = MzMergerFighter::RhythmOf(fighter.sport);
        fighter.useSportRhythm = false;
        fighter.attackInterval = rhythm.attackInterval;
        fighter.attackRange = rhythm.attackRange;
        fighter.impactTime = Strike(sport).impact;
        fighter.ranged = rhythm.ranged;
        fighter.animator = body.animator;
        engine::GameObject* prop = body.figure->FindChild("Prop");
        if (fighter.ranged) {
            fighter.projectileTemplate = BallTemplate(sport, level);
            if (prop) fighter.launchPoint = &prop->GetTransform();
        }

        auto& agent = go.AddComponent<engine::NavMeshAgent>();
        agent.radius = 0.28f + 0.12f * scale;
        agent.height = body.height;
        agent.acceleration = 12.0f;
        agent.stoppingDistance = rhythm.attackRange * 0.85f;
        auto& navigation = go.AddComponent<MzNavmeshAgentController>();
        navigation.agent = &agent;
        fighter.agent = &navigation;

        auto& feel = go.AddComponent<FighterFeel>();
        feel.side = side;
        feel.figure = &body.figure->GetTransform();
        feel.hitPoint = &over.GetTransform();
        feel.badge = body.badge;
        feel.healthBar = &bar;
        feel.ring = body.ring;
        if (fighter.ranged) feel.ball = prop;
        fighter.onHit.Add(&feel, &FighterFeel::OnHit);
        fighter.onFall.Add(&feel, &FighterFeel::OnDown);
        fighter.onImpact.Add(&feel, &FighterFeel::OnStrike);
    };
}

}  // namespace content
