// A merge fight one can follow: the two teams in their own kits at every level, the level in the
// size and the badge, the numbers of simultaneous blows clear of each other and in the hurt
// team's colour, the team bars at the top following the teams' health, and the camera close on
// the fight while it lasts and back on the pitch after.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/game/game_content.h"
#include "content/level_shell.h"
#include "content/level_table.h"
#include "content/merger/fight_camera.h"
#include "content/merger/fight_hit_numbers.h"
#include "content/merger/level.h"
#include "content/merger/team_health_bars.h"
#include "content/merger/unit_look.h"
#include "content/ui_kit.h"
#include "flow/level_manager.h"
#include "framework/events/merger_specific_events.h"
#include "modes/merger/fight/merger_fight_referee.h"
#include "modes/merger/fight/merger_fighter.h"
#include "platform/core/camera.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/screen.h"
#include "platform/random/random.h"
#include "platform/render/mesh_renderer.h"
#include "platform/store/persistent_store.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "support/engine_fixture.h"
#include "support/returning_player.h"

namespace {

using content::Side;
using content::SportKit;

// The colour of a renderer's sub-mesh `slot` on the figure part `part`.
glm::vec4 Paint(engine::GameObject& root, const char* part, std::size_t slot) {
    engine::GameObject* go = root.FindChild("Model")->FindChild("Figure")->FindDescendant(part);
    if (!go) return glm::vec4(-1);
    const auto& materials = go->GetComponent<engine::MeshRenderer>()->SharedMaterials();
    return slot < materials.size() ? materials[slot]->Color() : glm::vec4(-1);
}

TEST(FightLookTest, TheTeamsWearTheirOwnKitsAtEveryLevel) {
    mztest::EngineHarness harness;
    for (SportKit sport : {SportKit::Football, SportKit::Punching, SportKit::BasketBall}) {
        float lastHeight = 0;
        glm::vec4 lastBadge(-1);
        for (int level = 1; level <= content::kMaxUnitLevel; ++level) {
            SCOPED_TRACE("sport " + std::to_string(static_cast<int>(sport)) + ", level " +
                         std::to_string(level));
            auto& mine = harness.CreateObject("Mine");
            auto& theirs = harness.CreateObject("Theirs");
            const content::AthleteBody a = content::BuildAthlete(mine, sport, level, Side::Player);
            const content::AthleteBody b = content::BuildAthlete(theirs, sport, level, Side::Enemy);
            // Shirts: the player's blue, the enemy's red; the shorts apart too.
            const glm::vec4 shirtA = Paint(mine, "Body", 0), shirtB = Paint(theirs, "Body", 0);
            EXPECT_GT(shirtA.b, shirtA.r + 0.4f);
            EXPECT_GT(shirtB.r, shirtB.b + 0.4f);
            EXPECT_GT(glm::distance(Paint(mine, "LegL", 0), Paint(theirs, "LegL", 0)), 0.5f);
            // The level: the same size on both sides, growing with it; the badge's own colour.
            EXPECT_FLOAT_EQ(a.height, b.height);
            EXPECT_GT(a.height, lastHeight * 1.05f);
            lastHeight = a.height;
            const auto badge = [](engine::GameObject* go) {
                return go->FindChild("Disc")
                    ->GetComponent<engine::MeshRenderer>()
                    ->SharedMaterial()
                    ->Color();
            };
            EXPECT_EQ(badge(a.badge), badge(b.badge));
            EXPECT_NE(badge(a.badge), lastBadge);
            lastBadge = badge(a.badge);
            engine::Destroy(mine);
            engine::Destroy(theirs);
            harness.Frames(1);
        }
    }
}

class HitNumbersTest : public mztest::EngineTest {
  protected:
    void SetUp() override {
        auto& cam = harness.CreateObject("Camera");
        cam.Tag = "MainCamera";
        cam.AddComponent<engine::Camera>();
        cam.GetTransform().SetPosition({0, 10, -10});
        cam.GetTransform().LookAt({0, 0, 0});
        auto& canvas = content::ui::Canvas(harness.ActiveScene(), "HUD");
        numbers = &content::ui::Stretched(canvas, "HitTexts")
                       .GetGameObject()
                       .AddComponent<content::FightHitNumbers>();
        harness.Frames(1);
    }

    // The numbers in the air, no two of them covering each other.
    void ExpectApart(const char* when) {
        const std::vector<content::HitNumberBox> boxes = numbers->InTheAir();
        for (std::size_t i = 0; i < boxes.size(); ++i)
            for (std::size_t j = i + 1; j < boxes.size(); ++j)
                EXPECT_FALSE(boxes[i].Overlaps(boxes[j]))
                    << when << ": numbers " << i << " and " << j;
    }

    content::FightHitNumbers* numbers = nullptr;
};

TEST_F(HitNumbersTest, SimultaneousBlowsNeverCoverEachOther) {
    // Six blows in one frame on one fighter, three on its neighbour: nine numbers, all apart.
    for (int i = 0; i < 6; ++i) ASSERT_NE(numbers->Show(24, Side::Enemy, {0, 2, 0}), nullptr);
    for (int i = 0; i < 3; ++i)
        ASSERT_NE(numbers->Show(60, Side::Player, {0.3f, 2, 0.2f}), nullptr);
    EXPECT_EQ(numbers->InTheAir().size(), 9u);
    ExpectApart("at once");
    // Rising together they stay apart, and a blow a little later finds a free place too.
    harness.Seconds(0.3);
    ExpectApart("risen");
    ASSERT_NE(numbers->Show(24, Side::Enemy, {0, 2, 0}), nullptr);
    ExpectApart("one more");
    harness.Seconds(0.4);
    ExpectApart("later");
    // All gone once their time is up.
    harness.Seconds(1.0);
    EXPECT_TRUE(numbers->InTheAir().empty());
}

TEST_F(HitNumbersTest, NumbersTakeTheHurtTeamsColour) {
    content::FightHitNumber* onEnemy = numbers->Show(24, Side::Enemy, {0, 2, 0});
    content::FightHitNumber* onMine = numbers->Show(24, Side::Player, {0, 2, 0});
    ASSERT_TRUE(onEnemy && onMine);
    const glm::vec4 red = onEnemy->text->color, blue = onMine->text->color;
    EXPECT_GT(red.r, red.b + 0.3f);
    EXPECT_GT(blue.b, blue.r + 0.3f);
    EXPECT_EQ(onEnemy->text->GetText(), "-24");
}

TEST(HitNumberPlaceTest, TheNearestFreePlaceOrNone) {
    const glm::vec2 size{100, 50};
    EXPECT_EQ(content::FightHitNumbers::FreePlace({0, 0}, size, {}), glm::vec2(0, 0));
    // The spot taken: the next place is a step up.
    EXPECT_EQ(content::FightHitNumbers::FreePlace({0, 0}, size, {{{0, 0}, size}}),
              glm::vec2(0, 52));
    // Everything around taken: no place.
    EXPECT_FALSE(content::FightHitNumbers::FreePlace({0, 0}, size, {{{0, 0}, {2000, 2000}}}));
}

// The fight of level 4 with a board of a level 2 and two level 1 units.
class TeamFightTest : public ::testing::Test {
  protected:
    void SetUp() override {
        MzLevelManager::ResetHomeScreenShown();
        engine::Random::Seed(4);
        mztest::StoreProfile();
        engine::PersistentStore::Get().SetString(
            "Player 1",
            R"({"items":[{"id":{"id":0},"baseId":{"baseId":1,"baseType":0},"isEmpty":false,"mergeableObjectId":{"id":2,"sportsType":10}},)"
            R"({"id":{"id":1},"baseId":{"baseId":1,"baseType":0},"isEmpty":false,"mergeableObjectId":{"id":1,"sportsType":10}},)"
            R"({"id":{"id":2},"baseId":{"baseId":1,"baseType":0},"isEmpty":false,"mergeableObjectId":{"id":1,"sportsType":10}}]})");
        content::RegisterGameLevels();
        const content::LevelEntry* entry = content::FindLevel(4);
        ASSERT_NE(entry, nullptr);
        h.LoadScene("Level 4", [entry](engine::Scene& s) { content::BuildLevelScene(s, *entry); });
        MzLevelManager& level = *MzLevelManager::Instance();
        ASSERT_TRUE(h.FramesUntil([&] { return level.LevelState == MzLevelState::Load; }, 400));
        level.StartLevel();
        h.Frames(1);
        bars = engine::FindFirstActive<content::TeamHealthBars>();
        referee = engine::FindFirstActive<MzMergerFightReferee>();
        closeUp = engine::FindFirstActive<content::FightCamera>();
        ASSERT_TRUE(bars && referee && closeUp);
    }
    void TearDown() override { MzLevelManager::ResetHomeScreenShown(); }

    void Fight() {
        MzGameSpecificEvents::MzMergerSpecificEvents::Trigger(
            MzMergerConstants::Enums::MergerSpecificEvents::Fight);
        h.Frames(2);
    }
    // The side's health left over its health at the start, counted fighter by fighter.
    static float Share(FightSide side) {
        float left = 0, start = 0;
        for (const MzMergerFighter* f : MzMergerFighter::All()) {
            if (f->side != side) continue;
            start += f->StartingHealth();
            if (f->IsAlive()) left += f->Health();
        }
        return left / start;
    }
    MzMergerFighter* First(FightSide side) {
        for (MzMergerFighter* f : MzMergerFighter::All())
            if (f->side == side && f->IsAlive()) return f;
        return nullptr;
    }

    mztest::EngineHarness h;
    content::TeamHealthBars* bars = nullptr;
    MzMergerFightReferee* referee = nullptr;
    content::FightCamera* closeUp = nullptr;
};

TEST_F(TeamFightTest, TheTeamBarsFollowTheTeamsHealth) {
    EXPECT_FALSE(bars->bars->ActiveSelf()) << "no bars before the fight";
    Fight();
    ASSERT_TRUE(referee->Running());
    EXPECT_TRUE(bars->bars->ActiveSelf());
    EXPECT_FLOAT_EQ(bars->playerFill->fillAmount, 1.0f);
    EXPECT_FLOAT_EQ(bars->enemyFill->fillAmount, 1.0f);
    // A heavy blow on one of each side shows in the next frame.
    First(FightSide::Player)->TakeHit(300);
    First(FightSide::Enemy)->TakeHit(100);
    h.Frames(1);
    EXPECT_NEAR(bars->playerFill->fillAmount, Share(FightSide::Player), 1e-4f);
    EXPECT_NEAR(bars->enemyFill->fillAmount, Share(FightSide::Enemy), 1e-4f);
    EXPECT_LT(bars->playerFill->fillAmount, 1.0f);
    // And through the fight, blow by blow, to its end.
    for (int i = 0; i < 40 && referee->Running(); ++i) {
        h.Frames(15);
        if (!referee->Running()) break;
        EXPECT_NEAR(bars->playerFill->fillAmount, Share(FightSide::Player), 1e-4f) << i;
        EXPECT_NEAR(bars->enemyFill->fillAmount, Share(FightSide::Enemy), 1e-4f) << i;
    }
}

TEST_F(TeamFightTest, TheCameraFramesTheFightAndComesBackAfter) {
    engine::Camera& camera = *engine::Camera::Main();
    const glm::vec3 pitch = camera.GetTransform().Position();
    // How far the camera is from the ground it looks at.
    const auto distance = [&] {
        const engine::Transform& t = camera.GetTransform();
        return t.Position().y / -t.Forward().y;
    };
    const float far = distance();
    Fight();
    h.Seconds(3);
    EXPECT_TRUE(closeUp->Framing());
    EXPECT_LT(distance(), far * 0.7f) << "the fighters read half as big again";
    // Every fighter standing is on the screen, below the HUD.
    for (const MzMergerFighter* f : MzMergerFighter::All()) {
        if (!f->IsAlive()) continue;
        const glm::vec3 at = camera.WorldToViewportPoint(f->GetTransform().Position());
        EXPECT_GT(at.x, 0.0f);
        EXPECT_LT(at.x, 1.0f);
        EXPECT_GT(at.y, 0.0f);
        EXPECT_LT(at.y, 0.75f);
    }
    ASSERT_TRUE(h.FramesUntil([&] { return referee->Ended(); }, 60 * 60));
    h.Seconds(3);
    EXPECT_FALSE(closeUp->Framing());
    EXPECT_LT(glm::distance(camera.GetTransform().Position(), pitch), 0.02f) << "back on the pitch";
}

}  // namespace
