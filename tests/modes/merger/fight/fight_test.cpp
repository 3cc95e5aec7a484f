#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/level_manager.h"
#include "framework/events/merger_specific_events.h"
#include "modes/merger/fight/fight_projectile.h"
#include "modes/merger/fight/merger_fight_referee.h"
#include "modes/merger/fight/merger_fighter.h"
#include "modes/merger/mergeable_object.h"
#include "modes/merger/tiles_base.h"
#include "platform/core/scene.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_mesh_surface.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/layer_mask.h"
#include "support/engine_fixture.h"
#include "toolkit/health/health.h"
#include "toolkit/health/hittable_point.h"
#include "toolkit/navigation/navmesh_agent_controller.h"
#include "toolkit/spawn/spawnable_object.h"

namespace {

using MzGameSpecificEvents::MzMergerSpecificEvents;
using MzMergerConstants::Enums::MergerSpecificEvents;

// A bare base for the fighter's side.
class TestBase : public MzTilesBase {};

struct FighterSetup {
    FightSide side;
    int level;
    glm::vec3 at;
};

// A fighter template as level content builds one.
engine::Template FighterTemplate(Sports sport) {
    // The sport is captured by value because the template runs at Instantiate, after
    // FighterTemplate has returned.
    return [sport](engine::GameObject& go) {
        go.Name = "Fighter";
        go.AddComponent<MzHealth>();
        auto& chest = go.CreateChild("Chest");
        chest.GetTransform().SetLocalPosition({0, 1.2f, 0});
        // Points at the chest child, 1.2 above the fighter's origin, instead of at its feet.
        go.AddComponent<MzHittablePoint>().hittablePoint = chest.GetTransform();
        go.AddComponent<MzMergerFighter>().sport = sport;
    };
}

class FightTest : public mztest::EngineTest {
  protected:
    void SetUp() override {
        auto& manager = harness.CreateObject("Level Manager");
        levelManager = &manager.AddComponent<MzLevelManager>();
        referee = &manager.AddComponent<MzMergerFightReferee>();
        referee->onFightEnd.Add(this, "record", [this](FightOutcome o) { outcomes.push_back(o); });
        MzLevelManager::onLevelComplete.Add(this, "complete",
                                            [this] { levelEnds.push_back("complete"); });
        MzLevelManager::onLevelFailed.Add(this, "failed",
                                          [this] { levelEnds.push_back("failed"); });
        MzLevelManager::onLevelDraw.Add(this, "draw", [this] { levelEnds.push_back("draw"); });
        harness.Frames(1);
        levelManager->LevelState = MzLevelState::Progress;
        harness.ClearLog();
    }
    void TearDown() override {
        MzLevelManager::onLevelComplete.RemoveOwner(this);
        MzLevelManager::onLevelFailed.RemoveOwner(this);
        MzLevelManager::onLevelDraw.RemoveOwner(this);
    }

    // Side and level are assigned after Instantiate, so callers must add fighters before running
    // the frame in which they start.
    MzMergerFighter& Add(const FighterSetup& setup, Sports sport = Sports::Football) {
        engine::GameObject& go = engine::Instantiate(FighterTemplate(sport), setup.at);
        auto* fighter = go.GetComponent<MzMergerFighter>();
        fighter->side = setup.side;
        fighter->level = setup.level;
        return *fighter;
    }

    // Starts the fight and runs it to its end (or gives up after `seconds`).
    void Fight(float seconds = 70) {
        MzMergerSpecificEvents::Trigger(MergerSpecificEvents::Fight);
        harness.FramesUntil([this] { return referee->Ended(); }, static_cast<int>(seconds * 60.0f));
    }

    MzLevelManager* levelManager = nullptr;
    MzMergerFightReferee* referee = nullptr;
    std::vector<FightOutcome> outcomes;
    std::vector<std::string> levelEnds;
};

struct OutcomeCase {
    const char* name;
    std::vector<FighterSetup> fighters;
    bool frozen;            // nobody moves or reaches: the clock decides
    // Applies to the first entry of fighters whatever its side, so the order of that list matters
    // when this is not 0.
    float firstHealthLost;  // taken from the first fighter before the fight
    FightOutcome outcome;
    const char* levelEnd;
};

class FightOutcomeTest : public FightTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(FightOutcomeTest, EndsTheLevel) {
    const OutcomeCase& c = GetParam();
    std::vector<MzMergerFighter*> fighters;
    for (const FighterSetup& setup : c.fighters) {
        MzMergerFighter& f = Add(setup);
        // Frozen fighters stand 30 apart with a reach of 1 and no speed, so no blow can land and
        // the referee's clock has to end the fight.
        if (c.frozen) {
            f.walkSpeed = 0;
            f.useSportRhythm = false;
            f.attackRange = 1;
        }
        fighters.push_back(&f);
    }
    // Health depends on level, which was assigned only after Instantiate, so the fighters get one
    // frame to start before any of it is taken.
    harness.Frames(1);
    // The other side stays at a full share, so any loss puts this fighter behind, whatever the
    // levels. With 625 health, losing 10 leaves 615/625, or 98.4 percent, against 100.
    if (c.firstHealthLost > 0) fighters[0]->TakeHit(c.firstHealthLost);
    Fight();
    ASSERT_TRUE(referee->Ended());
    // Comparing whole lists also catches an outcome or a level end that is reported twice.
    EXPECT_EQ(outcomes, std::vector<FightOutcome>{c.outcome});
    EXPECT_EQ(levelEnds, std::vector<std::string>{c.levelEnd});
    EXPECT_EQ(levelManager->LevelState, MzLevelState::End);
    if (c.frozen) {
        // The tolerance of 0.05 s is three frames at 60 a second.
        EXPECT_NEAR(referee->Elapsed(), referee->fightDuration, 0.05f);
    }
    // The living winners cheer; the fallen stay down.
    for (MzMergerFighter* f : fighters) {
        // In a draw this is false for both sides, so a survivor must not be cheering.
        const bool won = (c.outcome == FightOutcome::Complete && f->side == FightSide::Player) ||
                         (c.outcome == FightOutcome::Failed && f->side == FightSide::Enemy);
        if (!f->IsAlive())
            EXPECT_EQ(f->CurrentState(), MzMergerFighter::State::Down);
        else
            EXPECT_EQ(f->CurrentState() == MzMergerFighter::State::Cheering, won);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fights, FightOutcomeTest,
    ::testing::Values(
        OutcomeCase{"StrongerPlayerCompletes",
                    {{FightSide::Player, 2, {0, 0, 0}}, {FightSide::Enemy, 1, {1, 0, 8}}},
                    false,
                    0,
                    FightOutcome::Complete,
                    "complete"},
        OutcomeCase{"StrongerEnemyFails",
                    {{FightSide::Player, 1, {0, 0, 0}}, {FightSide::Enemy, 2, {-1, 0, 8}}},
                    false,
                    0,
                    FightOutcome::Failed,
                    "failed"},
        OutcomeCase{"UntouchedAtTheBellIsADraw",
                    {{FightSide::Player, 1, {0, 0, 0}}, {FightSide::Enemy, 1, {0, 0, 30}}},
                    true,
                    0,
                    FightOutcome::Draw,
                    "draw"},
        OutcomeCase{"TheSmallerShareAtTheBellFails",
                    {{FightSide::Player, 3, {0, 0, 0}}, {FightSide::Enemy, 1, {0, 0, 30}}},
                    true,
                    10,
                    FightOutcome::Failed,
                    "failed"},
        // Shares, not health: the enemy keeps far more health than the player has.
        OutcomeCase{"TheLargerShareAtTheBellCompletes",
                    {{FightSide::Enemy, 3, {0, 0, 30}}, {FightSide::Player, 1, {0, 0, 0}}},
                    true,
                    10,
                    FightOutcome::Complete,
                    "complete"},
        OutcomeCase{"NoEnemyCompletes",
                    {{FightSide::Player, 1, {0, 0, 0}}},
                    false,
                    0,
                    FightOutcome::Complete,
                    "complete"}),
    [](const auto& info) { return std::string(info.param.name); });

// A fight on an engine of its own, for tests that fight several times.
struct SeparateFight {
    // Repeats the fixture's set-up without its listeners, so callers read the result from this
    // referee and not from the fixture's outcomes.
    SeparateFight() {
        auto& manager = h.CreateObject("Level Manager");
        auto& lm = manager.AddComponent<MzLevelManager>();
        referee = &manager.AddComponent<MzMergerFightReferee>();
        h.Frames(1);
        lm.LevelState = MzLevelState::Progress;
    }
    MzMergerFighter& Add(Sports sport, FightSide side, int level, glm::vec3 at) {
        auto* f = engine::Instantiate(FighterTemplate(sport), at).GetComponent<MzMergerFighter>();
        f->side = side;
        f->level = level;
        return *f;
    }
    // Runs the fight to its end (true) or gives up after 70 s.
    bool Run() {
        MzMergerSpecificEvents::Trigger(MergerSpecificEvents::Fight);
        // True only if the referee ended the fight within 4200 frames, so callers assert it before
        // reading the outcome.
        return h.FramesUntil([&] { return referee->Ended(); }, 70 * 60);
    }

    mztest::EngineHarness h;
    MzMergerFightReferee* referee = nullptr;
};

// One fighter of the next level beats two of this one, in every sport.
TEST_F(FightTest, TheNextLevelBeatsTwoOfThisLevel) {
    struct Case {
        Sports sport;
        int level;
        FightSide single;
    };
    const Case cases[] = {
        {Sports::Football, 1, FightSide::Player},
        {Sports::Punching, 1, FightSide::Player},
        {Sports::BasketBall, 1, FightSide::Player},
        {Sports::Punching, 3, FightSide::Enemy},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.sport) * 100 + c.level);
        SeparateFight fight;
        const FightSide pair = c.single == FightSide::Player ? FightSide::Enemy : FightSide::Player;
        MzMergerFighter& strong = fight.Add(c.sport, c.single, c.level + 1, {0, 0, 0});
        fight.Add(c.sport, pair, c.level, {-0.8f, 0, 9});
        fight.Add(c.sport, pair, c.level, {0.8f, 0, 9});
        ASSERT_TRUE(fight.Run());
        EXPECT_EQ(fight.referee->Outcome(),
                  c.single == FightSide::Player ? FightOutcome::Complete : FightOutcome::Failed);
        EXPECT_TRUE(strong.IsAlive());
        EXPECT_LT(fight.referee->Elapsed(), fight.referee->fightDuration);
    }
}

// Two equal fighters trading blows in step fall in the same frame, whichever of them the frame
// updates first: the exchange is a draw, not a win for the one created first.
TEST_F(FightTest, AnEvenExchangeFellsBoth) {
    for (Sports sport : {Sports::Punching, Sports::Football}) {
        // Creation order is the variable here, so both sides take a turn at being added first.
        for (FightSide first : {FightSide::Player, FightSide::Enemy}) {
            SCOPED_TRACE(static_cast<int>(sport) * 10 + static_cast<int>(first));
            SeparateFight fight;
            const FightSide second =
                first == FightSide::Player ? FightSide::Enemy : FightSide::Player;
            fight.Add(sport, first, 1, {0, 0, 0});
            fight.Add(sport, second, 1, {0, 0, 1});
            ASSERT_TRUE(fight.Run());
            EXPECT_EQ(fight.referee->Outcome(), FightOutcome::Draw);
            // An untouched draw at the bell would give the same outcome with both alive, so the
            // falls are checked as well.
            for (const MzMergerFighter* f : MzMergerFighter::All()) EXPECT_FALSE(f->IsAlive());
        }
    }
}

TEST_F(FightTest, HooksReportAttacksHitsAndTheFall) {
    // Three units apart, so the player has to walk before its first attack.
    MzMergerFighter& player = Add({FightSide::Player, 2, {0, 0, 0}}, Sports::Punching);
    MzMergerFighter& enemy = Add({FightSide::Enemy, 1, {0, 0, 3}}, Sports::Punching);
    std::vector<std::string> seen;
    std::vector<float> hits;
    // The player's hooks and the enemy's fall share one list, which lets the test check their
    // order; damage goes to a list of its own.
    player.onWalk.Add(this, "w", [&] { seen.push_back("walk"); });
    player.onAttack.Add(this, "a", [&] { seen.push_back("attack"); });
    player.onCheer.Add(this, "c", [&] { seen.push_back("cheer"); });
    enemy.onHit.Add(this, "h", [&](float d) { hits.push_back(d); });
    enemy.onFall.Add(this, "f", [&] { seen.push_back("enemy falls"); });
    Fight();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), "walk");
    EXPECT_EQ(seen.back(), "cheer");
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "enemy falls"), 1);
    // Every blow of a level 2 boxer: 20 a second x 0.8 s x 2.5.
    ASSERT_FALSE(hits.empty());
    for (float d : hits) EXPECT_FLOAT_EQ(d, 40.0f);
    // The enemy goes from 100 to 60 to 20, and the third blow fells it.
    EXPECT_EQ(static_cast<int>(hits.size()), 3);  // 100 health at 40 a blow
    // A fallen fighter takes no more blows.
    enemy.TakeHit(10);
    // The extra hit must not reach the onHit hook either, so the count stays at three.
    EXPECT_EQ(hits.size(), 3u);
}

// The referee's pace reaches every fighter as the fight starts: the same level 2 boxer's blows land
// twice as hard, and the level 1 rival falls at the second blow instead of the third.
TEST_F(FightTest, TheFightsPaceScalesEveryBlow) {
    SeparateFight fight;
    fight.referee->blowScale = 2;
    fight.Add(Sports::Punching, FightSide::Player, 2, {0, 0, 0});
    MzMergerFighter& enemy = fight.Add(Sports::Punching, FightSide::Enemy, 1, {0, 0, 3});
    std::vector<float> hits;
    enemy.onHit.Add(this, "h", [&](float d) { hits.push_back(d); });
    ASSERT_TRUE(fight.Run());
    EXPECT_EQ(fight.referee->Outcome(), FightOutcome::Complete);
    EXPECT_EQ(hits, (std::vector<float>{80.0f, 80.0f}));
}

TEST_F(FightTest, AFighterTakesLevelSportAndSideFromItsUnit) {
    auto& base = harness.CreateObject("Enemy Base");
    base.AddComponent<TestBase>().id = BaseId{2, BaseType::Enemy};
    auto& unit = base.CreateChild("Unit");
    unit.AddComponent<MzMergeableObject>().id = MergeableObjectId{3, Sports::BasketBall};
    auto& spawnable = unit.AddComponent<MzSpawnableObject>();
    // The template says football while the unit says basketball, so the sport checked below can
    // only have come from the unit.
    spawnable.objectsToSpawn = {FighterTemplate(Sports::Football)};
    harness.Frames(1);

    engine::GameObject* copy = spawnable.Spawn();
    // The spawned fighter needs a frame to start and take over the values of its unit.
    harness.Frames(1);
    auto* fighter = copy->GetComponent<MzMergerFighter>();
    EXPECT_EQ(fighter->side, FightSide::Enemy);
    EXPECT_EQ(fighter->level, 3);
    EXPECT_EQ(fighter->sport, Sports::BasketBall);
    EXPECT_FALSE(fighter->ranged == false);
    // Two levels above the first, at 2.5 times the health for each: 100 x 2.5 x 2.5 = 625.
    EXPECT_FLOAT_EQ(copy->GetComponent<MzHealth>()->CurrentHealth, 625.0f);
    EXPECT_TRUE(unit.ActiveInHierarchy());  // the unit stays on the board
}

// On a pitch with a navigation mesh the fighters walk around what stands between them.
TEST_F(FightTest, FightersWalkAroundAWallToTheirEnemy) {
    auto box = [this](const char* name, glm::vec3 at, glm::vec3 size, const char* layer) {
        auto& go = harness.CreateObject(name);
        go.Layer = engine::LayerMask::NameToLayer(layer);
        go.GetTransform().SetPosition(at);
        go.AddComponent<engine::BoxCollider>().size = size;
    };
    box("Ground", {0, -0.5f, 0}, {16, 1, 24}, "Ground");
    box("Wall", {0, 1, 4}, {8, 2, 1}, "Default");  // from x = -4 to 4, across the way
    harness.CreateObject("Pitch").AddComponent<engine::NavMeshSurface>().settings.agentRadius =
        0.4f;
    auto walker = [](FightSide side) {
        return [side](engine::GameObject& go) {
            FighterTemplate(Sports::Punching)(go);
            auto& a = go.AddComponent<engine::NavMeshAgent>();
            a.radius = 0.4f;
            go.AddComponent<MzNavmeshAgentController>().agent = a;
            go.GetComponent<MzMergerFighter>()->side = side;
        };
    };
    auto& player =
        *engine::Instantiate(walker(FightSide::Player), {0, 0, 0}).GetComponent<MzMergerFighter>();
    player.level = 2;
    auto& enemy =
        *engine::Instantiate(walker(FightSide::Enemy), {0, 0, 8}).GetComponent<MzMergerFighter>();
    bool throughTheWall = false;
    MzMergerSpecificEvents::Trigger(MergerSpecificEvents::Fight);
    harness.FramesUntil(
        [&] {
            for (const MzMergerFighter* f : {&player, &enemy}) {
                const glm::vec3 p = f->GetTransform().Position();
                if (std::abs(p.x) < 4 && std::abs(p.z - 4) < 0.5f) throughTheWall = true;
            }
            return referee->Ended();
        },
        70 * 60);
    ASSERT_TRUE(referee->Ended());
    EXPECT_EQ(referee->Outcome(), FightOutcome::Complete);
    EXPECT_FALSE(throughTheWall);
    EXPECT_EQ(player.GetGameObject().GetComponent<engine::NavMeshAgent>()->speed, player.walkSpeed);
}

TEST_F(FightTest, ABallThatArrivesAfterItsTargetFellHitsNothing) {
    MzMergerFighter& target = Add({FightSide::Enemy, 1, {0, 0, 4}});
    harness.Frames(1);
    auto& ball = harness.CreateObject("Ball");
    // A Ref tests false once its object is destroyed, which a plain C++ reference could not tell.
    const engine::Ref<engine::GameObject> ballRef = ball;
    auto& flight = ball.AddComponent<MzFightProjectile>();
    flight.Launch(target, 30, 9);
    // Far more than the 100 health of level 1, so the target falls while the ball is still on its
    // way.
    target.TakeHit(1000);
    // Read after the fall, so a later change could only come from the ball.
    const float left = target.Health();
    harness.Seconds(1);
    EXPECT_FLOAT_EQ(target.Health(), left);
    EXPECT_FALSE(ballRef);  // the ball is gone all the same
}

}  // namespace
