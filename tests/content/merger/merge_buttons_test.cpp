// The merge controls of a real merge level tell the truth from the first frame of play: FIGHT!
// is grey on an empty board, + UNIT is grey while the points do not cover a unit, a press on a
// grey control changes nothing but shakes it (and flashes the price), and points never go below
// zero.

#include <gtest/gtest.h>

#include "content/game/game_content.h"
#include "content/level_shell.h"
#include "content/level_table.h"
#include "content/merger/refused_press.h"
#include "flow/game_manager.h"
#include "flow/level_manager.h"
#include "flow/ui_tap.h"
#include "modes/merger/fight_button.h"
#include "modes/merger/merger_level_manager.h"
#include "modes/merger/merger_player_base.h"
#include "modes/merger/mo_spawn_button.h"
#include "platform/core/scene.h"
#include "platform/store/persistent_store.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "support/engine_fixture.h"
#include "support/returning_player.h"

namespace {

class MergeButtonsTest : public mztest::EngineTest {
  protected:
    void SetUp() override {
        MzLevelManager::ResetHomeScreenShown();
        mztest::StoreProfile();
        content::RegisterGameLevels();
    }
    void TearDown() override { MzLevelManager::ResetHomeScreenShown(); }

    // Level 4 of the table (a merge level) on its home screen, then Play through the pointer.
    void PlayLevel4() {
        const content::LevelEntry* entry = content::FindLevel(4);
        ASSERT_TRUE(entry && entry->mode == content::LevelMode::Merger);
        harness.LoadScene("Level 4",
                          [entry](engine::Scene& s) { content::BuildLevelScene(s, *entry); });
        ASSERT_TRUE(harness.FramesUntil(
            [] { return MzLevelManager::Instance()->LevelState == MzLevelState::Load; }, 400));
        harness.Seconds(0.8);
        mztest::TapObject(harness, *harness.ActiveScene().Find("PlayButton"));
        ASSERT_EQ(MzLevelManager::Instance()->LevelState, MzLevelState::Progress);
        spawn = engine::FindFirstActive<MzMoSpawnButton>();
        fight = engine::FindFirstActive<MzFightButton>();
        base = engine::FindFirstActive<MzMergerPlayerBase>();
        ASSERT_TRUE(spawn && fight && base);
    }
    static bool Interactable(MzUIButtonBase* b) { return b->GetButton()->Interactable(); }
    content::RefusedPress& Feedback(MzUIButtonBase* b) {
        return *b->GetGameObject().GetComponent<content::RefusedPress>();
    }
    void Tap(MzUIButtonBase* b) {
        mztest::TapObject(harness, b->GetGameObject());
        harness.Frames(2);
    }

    MzMoSpawnButton* spawn = nullptr;
    MzFightButton* fight = nullptr;
    MzMergerPlayerBase* base = nullptr;
};

TEST_F(MergeButtonsTest, ButtonsShowTheirRealStateFromTheFirstFrameAndARefusedPressShakes) {
    MzGameManager::SetPoints(0);
    PlayLevel4();
    const int price = MzMergerLevelManager::RequiredPointsToSpawn();
    ASSERT_GT(price, 0);
    ASSERT_EQ(MzGameManager::Points(), price)
        << "the purse pays for the first unit of an empty board";
    EXPECT_FALSE(Interactable(fight)) << "nobody to fight with";
    EXPECT_TRUE(Interactable(spawn));

    Tap(fight);
    EXPECT_EQ(MzLevelManager::Instance()->LevelState, MzLevelState::Progress)
        << "an empty board does not fight";
    EXPECT_EQ(Feedback(fight).Refused(), 1);

    Tap(spawn);
    EXPECT_EQ(base->GetFilledTilesCount(), 1u);
    EXPECT_EQ(MzGameManager::Points(), 0);
    EXPECT_FALSE(Interactable(spawn)) << "0 points buy nothing";
    EXPECT_TRUE(Interactable(fight));

    engine::Text* price_ = Feedback(spawn).price.Get();
    ASSERT_NE(price_, nullptr);
    const glm::vec4 plain = price_->color;
    Tap(spawn);
    EXPECT_EQ(base->GetFilledTilesCount(), 1u) << "nothing bought";
    EXPECT_EQ(MzGameManager::Points(), 0) << "never below zero";
    EXPECT_EQ(Feedback(spawn).Refused(), 1);
    EXPECT_TRUE(Feedback(spawn).Playing());
    EXPECT_NE(price_->color, plain) << "the price flashes";
    harness.Seconds(1);
    EXPECT_FALSE(Feedback(spawn).Playing());
    EXPECT_EQ(price_->color, plain);
}

TEST_F(MergeButtonsTest, ASpawnPressThePointsCannotPayForTakesNothing) {
    MzGameManager::SetPoints(0);
    PlayLevel4();
    MzGameManager::SetPoints(3);
    EXPECT_FALSE(Interactable(spawn)) << "a change of the points re-evaluates the button";
    MzUIButtonEvent::Trigger(spawn);  // a press that bypasses the grey button
    EXPECT_EQ(base->GetFilledTilesCount(), 0u);
    EXPECT_EQ(MzGameManager::Points(), 3);
}

TEST_F(MergeButtonsTest, AStoredNegativeBalanceReadsAsZeroWithOneErrorLine) {
    engine::PersistentStore::Get().SetInt("MzPoints", -10);
    EXPECT_EQ(MzGameManager::Points(), 0);
    EXPECT_EQ(MzGameManager::Points(), 0);
    EXPECT_EQ(harness.Errors().size(), 1u);
    MzGameManager::SetPoints(-4);
    EXPECT_EQ(engine::PersistentStore::Get().GetInt("MzPoints"), 0);
}

}  // namespace
