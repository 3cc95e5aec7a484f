/*
 * Builds a base with its tiles in code and checks how its Empty, Vacant and Full states change as
 * tiles fill and empty. Each callback is noted as text together with the state the base has at
 * that moment, and Take hands over the notes made since the last call. Further tests cover event
 * addressing by id, the record a tile gives of itself, template lookup by level and the links
 * between tiles.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "framework/events/tiles_base_event.h"
#include "modes/merger/merge_fixture.h"
#include "modes/merger/mergeable_object.h"
#include "modes/merger/merger_data_so.h"
#include "modes/merger/previous_tile.h"
#include "modes/merger/savable_data_base.h"
#include "modes/merger/tile.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "support/engine_fixture.h"
#include "toolkit/navigation/navmesh_agent_base.h"

namespace {

// A base with no storage behind it: the plain board.
class TileBoardTest : public mztest::EngineTest {
  protected:
    // Builds a base of `count` tiles; the first `occupied` of them hold a level 1 unit at start.
    void Build(int count, int occupied = 0) {
        // Tiles, units and callbacks are wired inside the scene builder, before the frame that
        // follows, so the base works out its first state with all of them in place.
        harness.LoadScene("Board", [&](engine::Scene& s) {
            auto& baseObject = s.CreateObject("Base");
            base = &baseObject.AddComponent<MzSavableDataBase>();
            base->id = BaseId(1, BaseType::Player);
            base->data = mergetest::FootballUnits();
            base->onEmptyHouse.Add(this, "e", [this] { Note("onEmptyHouse"); });
            base->onNoMoreEmptyHouse.Add(this, "ne", [this] { Note("onNoMoreEmptyHouse"); });
            base->onHouseFull.Add(this, "f", [this] { Note("onHouseFull"); });
            base->onNoMoreHouseFull.Add(this, "nf", [this] { Note("onNoMoreHouseFull"); });
            for (int i = 0; i < count; ++i) {
                auto& tileObject = baseObject.CreateChild("Tile " + std::to_string(i));
                auto& tile = tileObject.AddComponent<MzTile>();
                tile.id = TileId(i);
                tile.hasBase = true;
                tile.placementPosition = &tileObject.GetTransform();
                if (i < occupied) {
                    auto& unit = tileObject.CreateChild("Unit").AddComponent<MzMergeableObject>();
                    unit.id = MergeableObjectId(1, Sports::Football);
                    tile.SetMergeableObject(&unit);
                }
                base->tiles.emplace_back(&tile);
                tiles.push_back(&tile);
            }
        });
        harness.Frames(1);
    }
    // The callbacks raised so far, each with the state it saw.
    std::vector<std::string> Take() { return std::exchange(calls, {}); }
    void Note(const char* callback) {
        // Indexed by the state's number, so the names have to follow the order of BaseState.
        static const char* names[] = {"Empty", "Vacant", "Full"};
        calls.push_back(std::string(callback) + " " + names[static_cast<int>(base->State())]);
    }

    MzSavableDataBase* base = nullptr;
    std::vector<MzTile*> tiles;
    std::vector<std::string> calls;
};

TEST_F(TileBoardTest, StartStateFollowsTheOccupiedTiles) {
    struct Case {
        int tiles, occupied;
        BaseState state;
        std::vector<std::string> calls;
    };
    // A base without tiles counts as Empty, not Full, although it has no free tile. A Vacant start
    // raises no callback.
    const Case cases[] = {
        {0, 0, BaseState::Empty, {"onEmptyHouse Empty"}},
        {3, 0, BaseState::Empty, {"onEmptyHouse Empty"}},
        {3, 2, BaseState::Vacant, {}},
        {2, 2, BaseState::Full, {"onHouseFull Full"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.tiles) + " tiles, " + std::to_string(c.occupied) + " taken");
        // Build appends to this list, so the pointers from the previous scene have to go first.
        tiles.clear();
        Build(c.tiles, c.occupied);
        EXPECT_EQ(base->State(), c.state);
        EXPECT_EQ(Take(), c.calls);
    }
}

TEST_F(TileBoardTest, SpawningFillsTheFirstEmptyTilesAndRaisesEachChangeAfterStoringIt) {
    Build(2);
    Take();
    base->SpawnBaseObject();
    // The note ends in Vacant, not Empty: the new state is stored before the callback runs, so a
    // handler can rely on State().
    EXPECT_EQ(Take(), std::vector<std::string>{"onNoMoreEmptyHouse Vacant"});
    EXPECT_FALSE(tiles[0]->IsEmpty());
    EXPECT_EQ(base->GetEmptyTile(), tiles[1]);
    base->SpawnBaseObject();
    EXPECT_EQ(Take(), std::vector<std::string>{"onHouseFull Full"});

    base->SpawnBaseObject();
    EXPECT_TRUE(Take().empty()) << "a full base spawns nothing";
    EXPECT_EQ(base->GetFilledTilesCount(), 2u);

    // Emptying a tile and updating the state are separate steps: GetEmptyTile already finds tile
    // 0, yet State() stays Full until a check runs. The check can be asked for through another
    // tile, here tile 1, and a second one raises nothing because the state has not changed.
    tiles[0]->DestroyMergeableObject();
    EXPECT_EQ(base->State(), BaseState::Full) << "emptying a tile alone changes no state";
    EXPECT_EQ(base->GetEmptyTile(), tiles[0]);
    tiles[1]->PerformHouseFullCheck();
    EXPECT_EQ(Take(), std::vector<std::string>{"onNoMoreHouseFull Vacant"});
    base->CheckHouseFull();
    EXPECT_TRUE(Take().empty());
}

TEST_F(TileBoardTest, SpawningIntoASingleTileGoesStraightFromEmptyToFull) {
    Build(1);
    Take();
    base->SpawnBaseObject();
    // One spawn raises both callbacks in order. The first sees Vacant although the only tile is
    // taken, so a handler must not read Vacant there as a free tile being left.
    EXPECT_EQ(Take(), (std::vector<std::string>{"onNoMoreEmptyHouse Vacant", "onHouseFull Full"}));
    MzMergeableObject* unit = tiles[0]->MergeableObject();
    ASSERT_TRUE(unit);
    EXPECT_EQ(unit->GetId(), MergeableObjectId(1, Sports::Football));
    EXPECT_EQ(unit->CurrentSearchableTile(), tiles[0]);
}

TEST_F(TileBoardTest, ClearTileEmptiesEveryTileButKeepsTheState) {
    Build(2, 2);
    Take();
    // The tiles count as empty at once, while the unit objects are gone after the next frame.
    // Clearing does not update the state, so two empty tiles go with Full here.
    base->ClearTile();
    EXPECT_EQ(base->GetEmptyTilesCount(), 2u);
    EXPECT_EQ(base->State(), BaseState::Full);
    EXPECT_TRUE(Take().empty());
    harness.Frames(1);
    EXPECT_EQ(harness.ActiveScene().Find("Unit"), nullptr) << "the units are destroyed";
}

TEST_F(TileBoardTest, SpawnRequestsReachOnlyTheBaseWithBothFieldsEqual) {
    Build(2);
    // Each of these two requests matches one field of the base's id, so comparing the number or
    // the type alone would spawn a unit.
    TilesBaseEvent::Trigger(BaseId(1, BaseType::Enemy), TilesBaseEventTypes::SpawnBaseObject);
    TilesBaseEvent::Trigger(BaseId(2, BaseType::Player), TilesBaseEventTypes::SpawnBaseObject);
    EXPECT_EQ(base->GetFilledTilesCount(), 0u);
    TilesBaseEvent::Trigger(BaseId(1, BaseType::Player), TilesBaseEventTypes::SpawnBaseObject);
    EXPECT_EQ(base->GetFilledTilesCount(), 1u);

    // The id is compared when the event arrives, so a base with a new id stops answering to the
    // old one at once.
    base->SetId(BaseId(7, BaseType::Allies));
    TilesBaseEvent::Trigger(BaseId(1, BaseType::Player), TilesBaseEventTypes::SpawnBaseObject);
    EXPECT_EQ(base->GetFilledTilesCount(), 1u);
    TilesBaseEvent::Trigger(BaseId(7, BaseType::Allies), TilesBaseEventTypes::SpawnBaseObject);
    EXPECT_EQ(base->GetFilledTilesCount(), 2u);

    EXPECT_THROW(
        TilesBaseEvent::Trigger(BaseId(7, BaseType::Allies), static_cast<TilesBaseEventTypes>(5)),
        std::out_of_range);
    tiles[0]->SetId(TileId(9));
    EXPECT_EQ(tiles[0]->GetId(), TileId(0)) << "a tile's id is configured only";
}

TEST_F(TileBoardTest, TileRecordNamesItsBaseAndUnit) {
    Build(2, 1);
    EXPECT_EQ(tiles[0]->GetSavableTileData(),
              SavableTileData(TileId(0), BaseId(1, BaseType::Player), false,
                              MergeableObjectId(1, Sports::Football)));
    EXPECT_EQ(tiles[1]->GetSavableTileData(),
              SavableTileData(TileId(1), BaseId(1, BaseType::Player), true, MergeableObjectId()));
    // The tile stays in the base's list; the flag alone decides whether the record names the base.
    tiles[1]->hasBase = false;
    EXPECT_EQ(tiles[1]->GetSavableTileData().baseId, BaseId());
}

TEST(MergerDataSo, LooksUpTemplatesByLevelAndRejectsGapsAndDuplicates) {
    // A level can merge only if the next one has a template: with three levels, 2 can become 3,
    // but 3 finds no 4.
    auto data = mergetest::FootballUnits(3);
    EXPECT_TRUE(data->CanMerge(1));
    EXPECT_TRUE(data->CanMerge(2));
    EXPECT_FALSE(data->CanMerge(3)) << "the highest level has nothing to merge into";
    EXPECT_NO_THROW(data->GetTemplate(3));
    EXPECT_THROW(data->GetTemplate(4), std::out_of_range);

    MzMergerDataSo twice;
    twice.mergerData = {{1, {}}, {1, {}}};
    EXPECT_THROW(twice.InitData(), std::invalid_argument);
}

}  // namespace

namespace {

TEST_F(TileBoardTest, PreviousTileLinksAnswerOnlyTheirOwnTileId) {
    Build(2);
    auto& first = tiles[0]->GetGameObject().AddComponent<MzPreviousTile>();
    auto& second = tiles[1]->GetGameObject().AddComponent<MzPreviousTile>();
    // The first argument names the receiver, not the link passed along: tile 1 now points back to
    // tile 0's component. No frame runs in between, so the components already listen once they are
    // added.
    MzPreviousTileEvent::SetPreviousTile(TileId(1), &first);
    EXPECT_EQ(second.PreviousTile(), &first);
    EXPECT_TRUE(second.HasPreviousTile());
    EXPECT_FALSE(first.HasPreviousTile()) << "addressed to tile 1 only";
    MzPreviousTileEvent::PauseAgent(TileId(0));
    EXPECT_TRUE(first.AgentPaused());
    EXPECT_FALSE(second.AgentPaused());
    MzPreviousTileEvent::UnpauseAgent(TileId(0));
    EXPECT_FALSE(first.AgentPaused());

    // Nothing resets the link here, so reading it has to reveal that its target is gone.
    engine::Destroy(first.GetGameObject());
    harness.Frames(1);
    EXPECT_FALSE(second.HasPreviousTile()) << "a destroyed link reads as none";
}

}  // namespace
