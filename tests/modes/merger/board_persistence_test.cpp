/*
 * Checks how a merge board is saved as JSON text under one store key and rebuilt when the level
 * loads. Record and Board spell out the expected text by hand, and tests compare it with the store
 * character for character, so field order and spacing are pinned too. Text that cannot be restored
 * in full is copied to a side key before the board is written anew.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/game_manager.h"
#include "modes/merger/json_helper.h"
#include "modes/merger/merge_fixture.h"
#include "modes/merger/mergeable_object.h"
#include "modes/merger/tile_data_saving_system.h"

namespace {

using mergetest::MergeLevel;

constexpr const char* kKey = "Player 1";

// The base is fixed at id 1, type 0, which is BaseType::Player. Record(0, false, 2, 10) is tile 0
// holding a level 2 football unit; an empty tile has level 0 and sport 0.
std::string Record(int tile, bool empty, int level, int sport) {
    return "{\"id\":{\"id\":" + std::to_string(tile) +
           "},\"baseId\":{\"baseId\":1,\"baseType\":0},\"isEmpty\":" + (empty ? "true" : "false") +
           ",\"mergeableObjectId\":{\"id\":" + std::to_string(level) +
           ",\"sportsType\":" + std::to_string(sport) + "}}";
}

// The comma goes before each record but the first, so an empty list gives {"items":[]}.
std::string Board(const std::vector<std::string>& records) {
    std::string text = "{\"items\":[";
    for (std::size_t i = 0; i < records.size(); ++i) text += (i ? "," : "") + records[i];
    return text + "]}";
}

TEST_F(MergeLevel, FirstStartWritesOneEmptyRecordPerTileInTilesOrder) {
    Load();
    EXPECT_EQ(Store().GetString(kKey),
              Board({Record(0, true, 0, 0), Record(1, true, 0, 0), Record(2, true, 0, 0)}));
    EXPECT_EQ(base->State(), BaseState::Empty);
}

TEST_F(MergeLevel, BoardComesBackAfterARestart) {
    MzGameManager::SetPoints(80);
    Load();
    Play();
    Click(*spawn);
    Click(*spawn);
    EXPECT_EQ(Store().GetString(kKey),
              Board({Record(0, false, 1, 10), Record(1, false, 1, 10), Record(2, true, 0, 0)}));
    // Loading again stands for the restart: the units can only come from the stored text.
    Load();
    EXPECT_EQ(Levels(), (std::vector<int>{1, 1, 0}));
    // Vacant, not Empty: two tiles are filled and one is still free.
    EXPECT_EQ(base->State(), BaseState::Vacant);
    EXPECT_EQ(tiles[1]->MergeableObject()->CurrentSearchableTile(), tiles[1]);

    base->Reset();
    // Reset removes the key itself instead of storing empty records.
    EXPECT_FALSE(Store().HasKey(kKey));
}

TEST_F(MergeLevel, RestoreUsesTheTemplateOfTheStoredLevelAndKeepsForeignRecords) {
    setup.tiles = 2;
    // Tile 7 is no tile of this base; its record stays. The stored sport is not used.
    const std::string stored =
        Board({Record(7, false, 1, 10), Record(0, false, 2, 12), Record(1, true, 0, 0)});
    Store().SetString(kKey, stored);
    Load();
    EXPECT_EQ(Levels(), (std::vector<int>{2, 0}));
    // The record said sport 12, but the unit has the sport of the level 2 template, and the save
    // below writes that one back as 10.
    EXPECT_EQ(tiles[0]->MergeableObject()->GetId().sportsType, Sports::Football);
    EXPECT_EQ(Store().GetString(kKey),
              Board({Record(7, false, 1, 10), Record(0, false, 2, 10), Record(1, true, 0, 0)}));
    EXPECT_TRUE(harness.Errors().empty());
}

TEST_F(MergeLevel, UnreadableBoardIsKeptAsideAndTheLevelStartsEmpty) {
    // These run from text that is no JSON to records with a missing or mistyped field. The fifth
    // board has one good record beside a bad one, and is still refused as a whole.
    const std::vector<std::string> bad = {
        "not json at all",
        "[1,2,3]",
        "{\"tiles\":[]}",
        "{\"items\":5}",
        Board({Record(0, false, 1, 10), "{\"id\":{\"id\":1},\"isEmpty\":false}"}),
        Board({"{\"id\":{\"id\":\"0\"},\"baseId\":{\"baseId\":1,\"baseType\":0},\"isEmpty\":false,"
               "\"mergeableObjectId\":{\"id\":1,\"sportsType\":10}}"}),
    };
    for (std::size_t i = 0; i < bad.size(); ++i) {
        SCOPED_TRACE(bad[i]);
        Store().SetString(kKey, bad[i]);
        harness.ClearLog();
        Load();
        // The store carries over between rounds, so each copy needs a new name: the first is
        // "Player 1.corrupt", the second "Player 1.corrupt-2", the sixth "Player 1.corrupt-6".
        const std::string aside =
            i == 0 ? "Player 1.corrupt" : "Player 1.corrupt-" + std::to_string(i + 1);
        EXPECT_EQ(Store().GetString(aside), bad[i]) << "kept, not lost";
        ASSERT_EQ(harness.Errors().size(), 1u);
        EXPECT_NE(harness.Errors()[0].find(aside), std::string::npos);
        EXPECT_EQ(Levels(), (std::vector<int>{0, 0, 0}));
        EXPECT_EQ(Store().GetString(kKey),
                  Board({Record(0, true, 0, 0), Record(1, true, 0, 0), Record(2, true, 0, 0)}));
        ReachLoad();
        EXPECT_EQ(level->LevelState, MzLevelState::Load) << "the level plays on";
    }
}

TEST_F(MergeLevel, StoredLevelWithoutTemplateLeavesItsTileEmpty) {
    const std::string stored =
        Board({Record(0, false, 1, 10), Record(1, false, 9, 10), Record(2, true, 0, 0)});
    Store().SetString(kKey, stored);
    Load();
    // Unlike an unreadable board, one unknown level costs only its own tile; tile 0 keeps its
    // unit.
    EXPECT_EQ(Levels(), (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(harness.Errors().size(), 1u);
    // The new save turns tile 1 into an empty record, so the side copy is the only place where its
    // level 9 remains.
    EXPECT_EQ(Store().GetString("Player 1.corrupt"), stored);
    EXPECT_EQ(Store().GetString(kKey),
              Board({Record(0, false, 1, 10), Record(1, true, 0, 0), Record(2, true, 0, 0)}));
}

TEST(MzJsonHelper, WrapsArraysInItemsBothWays) {
    EXPECT_EQ(MzJsonHelper::FromJson<SavableTileData>(""), std::vector<SavableTileData>{});
    const std::vector<SavableTileData> board = {
        SavableTileData(TileId(0), BaseId(1, BaseType::Player), false,
                        MergeableObjectId(2, Sports::Football)),
        SavableTileData(TileId(1), BaseId(1, BaseType::Player), true, MergeableObjectId())};
    const std::string text = MzJsonHelper::ToJson(board);
    EXPECT_EQ(text, Board({Record(0, false, 2, 10), Record(1, true, 0, 0)}));
    EXPECT_EQ(MzJsonHelper::FromJson<SavableTileData>(text), board);
    // The saving system reads the same text to the same board as the helper.
    EXPECT_EQ(MzTileDataSavingSystem::ReadBoard(text), board);
    EXPECT_NE(MzJsonHelper::ToJson(board, true).find("\n  \"items\""), std::string::npos);
}

}  // namespace
