// The merge levels of the table against what a player brings to them, every level before won at
// the first try (a unit costs 10 points; a won merge level pays 20, a won tic-tac-toe level 10).
// One who buys all he can and merges all he can arrives with the `merged` board; one who only
// buys (past the tutorial's merge) with the `bought` board, twelve units at the most. The merger
// wins every level; the buyer only the first: from level 6 on, the armies need merged units.

#include <gtest/gtest.h>

#include <string>

#include "content/game/game_content.h"
#include "content/level_shell.h"
#include "content/level_table.h"
#include "content/merger/stored_board.h"
#include "flow/level_manager.h"
#include "framework/events/merger_specific_events.h"
#include "modes/merger/fight/merger_fight_referee.h"
#include "platform/random/random.h"
#include "platform/store/persistent_store.h"
#include "support/engine_fixture.h"
#include "support/returning_player.h"

namespace {

struct FightEnd {
    FightOutcome outcome = FightOutcome::Draw;
    float seconds = 0;  // of game time, from the fighters' start to the last one down
};

// Plays the level's fight with that board; how it ended.
FightEnd Fight(int scene, const std::string& board) {
    MzLevelManager::ResetHomeScreenShown();
    mztest::EngineHarness harness;
    // The same fight every run.
    engine::Random::Seed(11);
    mztest::StoreProfile();
    engine::PersistentStore::Get().SetString("Player 1", mztest::StoredBoard(board));
    content::RegisterGameLevels();
    const content::LevelEntry* entry = content::FindLevel(scene);
    EXPECT_NE(entry, nullptr);
    if (!entry) return {};
    harness.LoadScene("Level " + std::to_string(scene),
                      [entry](engine::Scene& s) { content::BuildLevelScene(s, *entry); });
    MzLevelManager& level = *MzLevelManager::Instance();
    EXPECT_TRUE(harness.FramesUntil([&] { return level.LevelState == MzLevelState::Load; }, 400));
    level.StartLevel();
    harness.Frames(1);
    MzGameSpecificEvents::MzMergerSpecificEvents::Trigger(
        MzMergerConstants::Enums::MergerSpecificEvents::Fight);
    auto* referee = engine::FindFirstActive<MzMergerFightReferee>();
    EXPECT_NE(referee, nullptr);
    if (!referee) return {};
    EXPECT_TRUE(harness.FramesUntil([&] { return referee->Ended(); }, 70 * 60));
    MzLevelManager::ResetHomeScreenShown();
    return {referee->Outcome(), referee->Elapsed()};
}

// Every merge level after the tutorial, with the boards the two players bring to it.
struct ArmyCase {
    int scene;
    const char* merged;
    const char* bought;
    FightOutcome boughtEnds;
};
const ArmyCase kArmies[] = {
    {4, "3", "211", FightOutcome::Complete},
    {6, "321", "211111", FightOutcome::Failed},
    {7, "41", "21111111", FightOutcome::Failed},
    {9, "43", "21111111111", FightOutcome::Failed},
    {11, "4321", "211111111111", FightOutcome::Failed},
    {13, "52", "211111111111", FightOutcome::Failed},
    {15, "531", "211111111111", FightOutcome::Failed},
};

TEST(MergeLevelBalanceTest, MergersWinEveryLevelBuyersOnlyTheFirst) {
    for (const ArmyCase& c : kArmies) {
        SCOPED_TRACE("level " + std::to_string(c.scene));
        content::RegisterGameLevels();
        ASSERT_EQ(content::FindLevel(c.scene)->mode, content::LevelMode::Merger);
        EXPECT_EQ(Fight(c.scene, c.merged).outcome, FightOutcome::Complete)
            << "merged " << c.merged;
        EXPECT_EQ(Fight(c.scene, c.bought).outcome, c.boughtEnds) << "bought " << c.bought;
    }
}

// The first fights a player meets last long enough to watch, 8 to 15 s of game time: the merge
// tutorial's (the level 2 unit it teaches to merge, or two level 1 units not merged, against its
// level 1 rival) and the next merge level's with the tutorial's unit merged on.
TEST(MergeLevelBalanceTest, TheFirstFightsLastEightToFifteenSeconds) {
    const struct {
        int scene;
        const char* board;
    } cases[] = {{3, "2"}, {3, "11"}, {4, "3"}};
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.scene) + ", board " + c.board);
        const FightEnd end = Fight(c.scene, c.board);
        EXPECT_EQ(end.outcome, FightOutcome::Complete);
        EXPECT_GE(end.seconds, 8.0f);
        EXPECT_LE(end.seconds, 15.0f);
    }
}

// The later armies are bigger and closer matched: their fights, for the player who merges all he
// can, still end within 8 to 20 s (the level's pace keeps them from dragging on).
TEST(MergeLevelBalanceTest, EveryMergeLevelsFightLastsEightToTwentySeconds) {
    for (const ArmyCase& c : kArmies) {
        SCOPED_TRACE("level " + std::to_string(c.scene) + ", board " + c.merged);
        const FightEnd end = Fight(c.scene, c.merged);
        EXPECT_EQ(end.outcome, FightOutcome::Complete);
        EXPECT_GE(end.seconds, 8.0f);
        EXPECT_LE(end.seconds, 20.0f);
    }
}

}  // namespace
