// A merge level rendered offscreen as a player sees it: the board with bought units, a unit
// dragged over the tile it will merge on (lit up), the fight, and both end panels. Each is checked
// where it matters and, with MZ_SCREENS_DIR set, written there as a PNG (docs/ holds the README's).

#include <gtest/gtest.h>

#include "content/level_shell.h"
#include "content/level_table.h"
#include "content/merger/level.h"
#include "flow/game_manager.h"
#include "flow/level_manager.h"
#include "modes/merger/fight/fight_projectile.h"
#include "modes/merger/fight/merger_fighter.h"
#include "modes/merger/fight_button.h"
#include "modes/merger/mergeable_object.h"
#include "modes/merger/merger_player_base.h"
#include "modes/merger/mo_spawn_button.h"
#include "modes/merger/tile.h"
#include "platform/core/camera.h"
#include "platform/core/scene.h"
#include "platform/random/random.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "support/returning_player.h"
#include "support/screen_capture.h"
#include "ui/hit_text.h"

namespace {

// Counts the living fighters of one side. The list is filtered by IsAlive() because its length
// alone does not say who is still standing.
int Standing(FightSide side) {
    int n = 0;
    for (const MzMergerFighter* f : MzMergerFighter::All())
        if (f->side == side && f->IsAlive()) ++n;
    return n;
}

class MergerScreensTest : public mztest::ScreenCapture {
  protected:
    void SetUp() override {
        MzLevelManager::ResetHomeScreenShown();
        mztest::StoreProfile();
        OpenWindow("Mz Football merge");
    }
    void TearDown() override { MzLevelManager::ResetHomeScreenShown(); }

    void Load(const content::MergerSetup& setup, int points) {
        _setup = setup;
        MzGameManager::SetPoints(points);
        static const content::LevelEntry entry{.scene = 1, .mode = content::LevelMode::Merger};
        harness.LoadScene("Level 1", [this](engine::Scene& scene) {
            content::LevelShellOptions options;
            content::ConfigureMergerShell(options, _setup);
            content::LevelShell shell = content::BuildLevelShell(scene, entry, options);
            content::BuildMergerLevel(shell, _setup);
        });
        ASSERT_TRUE(
            harness.FramesUntil([&] { return Level().LevelState == MzLevelState::Load; }, 400));
        Level().StartLevel();
        harness.Frames(30);
        base = engine::FindFirstActive<MzMergerPlayerBase>();
        ASSERT_NE(base, nullptr);
    }

    MzLevelManager& Level() { return *MzLevelManager::Instance(); }
    engine::Camera& Camera() { return *engine::Camera::Main(); }

    glm::vec2 ScreenOf(const glm::vec3& world) {
        return glm::vec2(Camera().WorldToScreenPoint(world));
    }
    template <class B>
    glm::vec2 ButtonAt() {
        B* b = engine::FindFirstActive<B>();
        auto& rt = dynamic_cast<engine::RectTransform&>(b->GetTransform());
        return rt.ScreenAffine().Apply(rt.LaidRect().Center());
    }
    void Press(glm::vec2 at) {
        harness.Tap(at);
        harness.Frames(12);
    }
    int UnitLevel(std::size_t tile) {
        MzTile* t = base->tiles[tile].Get();
        return !t || t->IsEmpty() ? 0 : t->MergeableObject()->GetId().id;
    }

    // Plays the fight out, then waits for the end panel to have scaled in.
    void FightToTheEnd() {
        Press(ButtonAt<MzFightButton>());
        ASSERT_TRUE(
            harness.FramesUntil([&] { return Level().LevelState == MzLevelState::End; }, 6000));
        harness.Frames(200);
    }

    content::MergerSetup _setup;
    MzMergerPlayerBase* base = nullptr;
};

TEST_F(MergerScreensTest, BoardDragFightAndAWonLevel) {
    engine::Random::Seed(5);
    Load({content::SportKit::Football, {{1, 1}, {0, 1}}}, 50);
    for (int i = 0; i < 5; ++i) Press(ButtonAt<MzMoSpawnButton>());
    Capture("merge_board");
    for (std::size_t tile = 0; tile < 5; ++tile) ASSERT_EQ(UnitLevel(tile), 1) << tile;
    // Beside the badge's digit, on its disc.
    const glm::vec3 badge = base->tiles[0]
                                ->MergeableObject()
                                ->GetGameObject()
                                .FindChild("Model")
                                ->FindChild("Badge")
                                ->GetTransform()
                                .Position();
    const glm::vec3 green =
        At(ScreenOf(badge + Camera().GetTransform().Rotation() * glm::vec3(0.16f, 0, 0)));
    EXPECT_GT(green.g, green.r + 0.2f) << "the level 1 badge over the first unit is green";

    // The unit of tile 4 carried over tile 1: tile 1 lights up while the unit hovers.
    const glm::vec2 from = ScreenOf(base->tiles[4]->MergeableObject()->GetTransform().Position() +
                                    glm::vec3(0, 0.4f, 0));
    const glm::vec2 to = ScreenOf(base->tiles[1]->GetPlacementPosition());
    harness.Press(from);
    for (int f = 1; f <= 10; ++f)
        harness.Move(glm::mix(from, to, f / 10.0f), static_cast<std::uint64_t>(f));
    harness.Frames(36);
    Capture("merge_drag");
    const glm::vec3 pad =
        At(ScreenOf(base->tiles[1]->GetPlacementPosition() + glm::vec3(0.5f, 0, -0.5f)));
    EXPECT_GT(pad.r, pad.b + 0.25f) << "the target tile glows gold";
    harness.Release(to);
    harness.Frames(30);
    EXPECT_EQ(UnitLevel(1), 2) << "the two level 1 units merged on the target tile";
    EXPECT_EQ(UnitLevel(4), 0);

    // The fight once blows have landed, a hit text in the air and a kicked ball on its way.
    Press(ButtonAt<MzFightButton>());
    harness.Seconds(1.5);
    ASSERT_TRUE(harness.FramesUntil(
        [] {
            return engine::FindFirstActive<HitText>() &&
                   engine::FindFirstActive<MzFightProjectile>();
        },
        600));
    harness.Frames(8);
    Capture("merge_fight");
    EXPECT_EQ(Standing(FightSide::Player), 4);
    EXPECT_EQ(MzMergerFighter::All().size(), 6u);
    // The teams in their kits: blue shirts on the player's fighters, red on the rivals'.
    for (const MzMergerFighter* f : MzMergerFighter::All()) {
        if (!f->IsAlive()) continue;
        const glm::vec2 chest = ScreenOf(f->AimPoint());
        const bool mine = f->side == FightSide::Player;
        EXPECT_GT(CountAround(chest, 6, mine ? mztest::Bluish : mztest::Reddish), 3)
            << (mine ? "a player's" : "a rival's") << " fighter at " << chest.x << ", " << chest.y;
        EXPECT_EQ(CountAround(chest, 6, mine ? mztest::Reddish : mztest::Bluish), 0);
    }

    ASSERT_TRUE(harness.FramesUntil([&] { return Level().LevelState == MzLevelState::End; }, 6000));
    harness.Frames(200);
    Capture("merge_won");
    EXPECT_GT(Standing(FightSide::Player), 0);
    EXPECT_EQ(Standing(FightSide::Enemy), 0);
}

TEST_F(MergerScreensTest, ALostLevel) {
    engine::Random::Seed(6);
    // The 20 points buy just two level 1 units against three enemies, so the fight is lost.
    Load({content::SportKit::Punching, {{1, 4}, {0, 3}, {2, 3}}}, 20);
    Press(ButtonAt<MzMoSpawnButton>());
    Press(ButtonAt<MzMoSpawnButton>());
    FightToTheEnd();
    Capture("merge_lost");
    EXPECT_EQ(Standing(FightSide::Player), 0);
}

}  // namespace
