// The merge tutorial on a fresh store, played through the pointer: every step waits for its own
// action to have taken effect, so the second + UNIT leads to the merge step (two equal units on
// the board), and only the merge leads on to the fight.

#include <gtest/gtest.h>

#include "content/game/game_content.h"
#include "content/level_shell.h"
#include "content/level_table.h"
#include "flow/level_manager.h"
#include "flow/ui_tap.h"
#include "modes/merger/mergeable_object.h"
#include "modes/merger/merger_player_base.h"
#include "modes/merger/mo_spawn_button.h"
#include "modes/merger/tile.h"
#include "platform/core/camera.h"
#include "platform/core/scene.h"
#include "platform/ui/text.h"
#include "support/engine_fixture.h"
#include "support/returning_player.h"
#include "ui/tutorial_manager.h"

namespace {

class MergeTutorialTest : public mztest::EngineTest {
  protected:
    void SetUp() override {
        MzLevelManager::ResetHomeScreenShown();
        mztest::StoreProfile();
        content::RegisterGameLevels();
    }
    void TearDown() override { MzLevelManager::ResetHomeScreenShown(); }
    std::string Hint() {
        engine::GameObject* hint = harness.ActiveScene().Find("Hint");
        if (!hint || !hint->ActiveInHierarchy()) return "";
        engine::Text* label = hint->GetComponentInChildren<engine::Text>();
        return label ? label->GetText() : "(no label)";
    }
    glm::vec2 ScreenOf(glm::vec3 world) {
        return glm::vec2(engine::Camera::Main()->WorldToScreenPoint(world));
    }
};

TEST_F(MergeTutorialTest, EachStepEndsByItsOwnActionAfterItHasTakenEffect) {
    const content::LevelEntry* entry = content::FindLevel(3);
    ASSERT_TRUE(entry && entry->mode == content::LevelMode::Merger);
    harness.LoadScene("Level 3",
                      [entry](engine::Scene& s) { content::BuildLevelScene(s, *entry); });
    ASSERT_TRUE(harness.FramesUntil(
        [] { return MzLevelManager::Instance()->LevelState == MzLevelState::Load; }, 400));
    harness.Seconds(0.8);
    mztest::TapObject(harness, *harness.ActiveScene().Find("PlayButton"));
    harness.Frames(5);
    auto* manager = engine::FindFirstActive<MzTutorialManager>();
    auto* base = engine::FindFirstActive<MzMergerPlayerBase>();
    ASSERT_TRUE(manager && base);
    EXPECT_EQ(manager->CurrentIndex(), 0);
    EXPECT_EQ(Hint(), "Tap + UNIT to buy your first player!");

    auto* spawn = engine::FindFirstActive<MzMoSpawnButton>();
    ASSERT_NE(spawn, nullptr);
    mztest::TapObject(harness, spawn->GetGameObject());
    harness.Frames(3);
    EXPECT_EQ(manager->CurrentIndex(), 1);
    EXPECT_EQ(Hint(), "Great! Buy one more.");
    mztest::TapObject(harness, spawn->GetGameObject());
    harness.Frames(3);
    ASSERT_EQ(base->GetFilledTilesCount(), 2u);
    EXPECT_EQ(manager->CurrentIndex(), 2) << "the merge step is not passed over";
    EXPECT_EQ(Hint(), "Drag one onto the other to merge them!");

    // The drag, as a finger does it: onto the other unit, held there, let go.
    MzTile* a = base->tiles[0].Get();
    MzTile* b = base->tiles[1].Get();
    ASSERT_TRUE(a && b && a->MergeableObject() && b->MergeableObject());
    const glm::vec2 from =
        ScreenOf(b->MergeableObject()->GetTransform().Position() + glm::vec3(0, 0.4f, 0));
    const glm::vec2 to = ScreenOf(a->GetPlacementPosition());
    harness.Press(from);
    for (int i = 1; i <= 10; ++i)
        harness.Move(glm::mix(from, to, i / 10.0f), static_cast<std::uint64_t>(i));
    harness.Release(to, 40);
    harness.Frames(45);
    harness.Seconds(0.6);
    EXPECT_EQ(base->GetFilledTilesCount(), 1u) << "merged";
    EXPECT_EQ(manager->CurrentIndex(), 3);
    EXPECT_EQ(Hint(), "Now send your team to FIGHT!");
}

}  // namespace
