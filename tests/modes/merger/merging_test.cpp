#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/game_manager.h"
#include "modes/merger/merge_fixture.h"
#include "modes/merger/merge_listener.h"
#include "modes/merger/merge_manager.h"
#include "modes/merger/mergeable_object.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace {

using mergetest::MergeLevel;

// Cuts the levels straight out of the saved text, so a test sees what was stored and not what the
// tiles hold in memory. Without a matching key the result is an empty string.
std::string StoredLevels(engine::Store& store) {
    // "0,2,0": the stored level of tiles 0, 1, 2 (0 when stored empty).
    std::string text = store.GetString("Player 1");
    std::string out;
    for (std::size_t at = text.find("\"mergeableObjectId\":{\"id\":"); at != std::string::npos;
         at = text.find("\"mergeableObjectId\":{\"id\":", at + 1)) {
        // The search key is 26 characters long, so the number starts here and runs to the next
        // comma: from {"id":2,"sportsType":10} the text cut out is 2.
        const std::size_t digit = at + 26;
        if (!out.empty()) out += ",";
        out += text.substr(digit, text.find(',', digit) - digit);
    }
    return out;
}

class MergingTest : public MergeLevel {
  protected:
    // Plays the level with `units` level 1 units spawned on the first tiles.
    void PlayWith(int units) {
        // Two units give 40 * 2 + 40 = 120 points, which leaves enough for one more spawn. The
        // fight test spends it on a third unit, and the merge test expects the button to be usable
        // again.
        MzGameManager::SetPoints(40 * units + 40);
        Load();
        Play();
        for (int i = 0; i < units; ++i) Click(*spawn);
    }
    glm::vec3 PositionOn(int tile) {
        // The tile must hold a unit, since the pointer is used without a check.
        return tiles[static_cast<std::size_t>(tile)]->MergeableObject()->GetTransform().Position();
    }
};

TEST_F(MergingTest, TwoEqualUnitsMergeIntoTheNextLevelOnTheTargetTile) {
    setup.tiles = 2;
    PlayWith(2);
    ASSERT_EQ(base->State(), BaseState::Full);
    EXPECT_FALSE(Interactable(*spawn));
    auto& listenerObject = harness.CreateObject("Cheers");
    auto& listener = listenerObject.AddComponent<MzMergeListener>();
    int cheers = 0;
    listener.onMerge.Add(this, "cheer", [&] { ++cheers; });
    listener.StartListening();

    Drag(0, 1);
    EXPECT_EQ(Levels(), (std::vector<int>{0, 2}));
    EXPECT_EQ(base->State(), BaseState::Vacant) << "the base left Full";
    EXPECT_TRUE(Interactable(*spawn)) << "a free tile again, and the points suffice";
    EXPECT_EQ(cheers, 1);
    EXPECT_EQ(StoredLevels(Store()), "0,2");
    EXPECT_EQ(tiles[1]->MergeableObject()->CurrentSearchableTile(), tiles[1]);
    EXPECT_EQ(harness.ActiveScene().Find("Unit 1"), nullptr) << "both level 1 units are gone";

    // The callback list belongs to the manager class and outlives this object, so a listener left
    // in it would still be called after its destruction.
    engine::Destroy(listenerObject);
    harness.Frames(1);
    EXPECT_EQ(MzMergeManager::onMerge.Count(), 0u) << "a destroyed listener leaves the list";

    Load();
    EXPECT_EQ(Levels(), (std::vector<int>{0, 2})) << "the merged board comes back";
}

TEST_F(MergingTest, MovingToAnEmptyTileOrBackToItsOwnKeepsTheBaseState) {
    PlayWith(1);
    ASSERT_EQ(base->State(), BaseState::Vacant);
    Drag(0, 2);
    EXPECT_EQ(Levels(), (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(StoredLevels(Store()), "0,0,1");
    EXPECT_EQ(base->State(), BaseState::Vacant);
    EXPECT_NEAR(PositionOn(2).x, tiles[2]->placementPosition->Position().x, 0.05f)
        << "glided onto the tile";

    Drag(2, 2);
    EXPECT_EQ(Levels(), (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(StoredLevels(Store()), "0,0,1");
}

TEST_F(MergingTest, RejectedTargetKeepsThePreviousOne) {
    struct Case {
        const char* name;
        int maxLevel;
        std::vector<int> stored;  // unit levels on tiles 0..2
    };
    const Case cases[] = {
        {"another level", 3, {1, 2, 0}},
        {"the highest level", 2, {2, 2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setup.maxUnitLevel = c.maxLevel;
        std::string items;
        for (int i = 0; i < 3; ++i) {
            const int lvl = c.stored[static_cast<std::size_t>(i)];
            // Writes the record by hand, because spawning gives level 1 units only. For the levels
            // {1, 2, 0}, tile 2 gets isEmpty true and id 0.
            items += std::string(i ? "," : "") + "{\"id\":{\"id\":" + std::to_string(i) +
                     "},\"baseId\":{\"baseId\":1,\"baseType\":0},\"isEmpty\":" +
                     (lvl ? "false" : "true") +
                     ",\"mergeableObjectId\":{\"id\":" + std::to_string(lvl) +
                     ",\"sportsType\":" + (lvl ? "10" : "0") + "}}";
        }
        Store().SetString("Player 1", "{\"items\":[" + items + "]}");
        Load();
        Play();
        MzMergeableObject* dragged = tiles[0]->MergeableObject();
        const glm::vec3 start = tiles[0]->placementPosition->Position();
        const glm::vec3 over = tiles[1]->placementPosition->Position();
        harness.Press(ScreenOf(start));
        harness.Move(ScreenOf(over), 2);
        // Checked while the pointer is still down: hovering over a refused tile must leave the
        // unit's current tile as it was, because the release sends it back there.
        harness.Frames(5);
        EXPECT_EQ(dragged->CurrentSearchableTile(), tiles[0]) << "the other unit's tile is refused";
        harness.Release(ScreenOf(over));
        harness.Frames(1);
        harness.Seconds(0.5);
        EXPECT_EQ(Levels(), c.stored);
        EXPECT_NEAR(PositionOn(0).x, start.x, 0.05f) << "back on its own tile";
        EXPECT_TRUE(harness.Errors().empty());
    }
}

TEST_F(MergingTest, ADropOffTheBoardGoesBackToItsOwnTileNotTheLastOnePassed) {
    PlayWith(1);
    MzMergeableObject* dragged = tiles[0]->MergeableObject();
    const glm::vec3 start = tiles[0]->placementPosition->Position();
    const glm::vec3 passed = tiles[2]->placementPosition->Position();
    const glm::vec3 offBoard = passed + glm::vec3(0, 0, 4);
    harness.Press(ScreenOf(start));
    harness.Move(ScreenOf(passed), 2);
    harness.Frames(30);
    ASSERT_EQ(dragged->CurrentSearchableTile(), tiles[2]) << "over tile 2 on the way";
    harness.Move(ScreenOf(offBoard));
    harness.Frames(30);
    harness.Release(ScreenOf(offBoard));
    harness.Frames(1);
    harness.Seconds(0.6);
    EXPECT_EQ(Levels(), (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(StoredLevels(Store()), "1,0,0");
    EXPECT_NEAR(PositionOn(0).x, start.x, 0.05f);
    EXPECT_NEAR(PositionOn(0).z, start.z, 0.05f);
}

TEST_F(MergingTest, TapWithoutDragLeavesTheUnitOnItsTile) {
    PlayWith(1);
    harness.Tap(ScreenOf(tiles[0]->placementPosition->Position()), 0);
    harness.Frames(2);
    EXPECT_EQ(Levels(), (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(StoredLevels(Store()), "1,0,0") << "not stored as an empty tile";
    EXPECT_EQ(tiles[0]->MergeableObject()->CurrentSearchableTile(), tiles[0]);
}

TEST_F(MergingTest, MergeManagerLeavesPairsItCannotMergeAlone) {
    // With one level configured, two level 1 units are equal but have nothing to become. Merge is
    // called directly, so its own refusal is tested, not that of the drag.
    setup.maxUnitLevel = 1;
    PlayWith(2);
    MzMergeManager* manager = MzMergeManager::Instance();
    ASSERT_TRUE(manager);
    engine::GameObject& first = tiles[0]->MergeableObject()->GetGameObject();
    engine::GameObject& second = tiles[1]->MergeableObject()->GetGameObject();
    EXPECT_FALSE(manager->Merge(&first, &second)) << "no level 2 unit exists";
    harness.Frames(1);
    EXPECT_EQ(Levels(), (std::vector<int>{1, 1, 0}));
    EXPECT_EQ(harness.Errors().size(), 1u);
}

TEST_F(MergingTest, FightSpawnsEveryUnitsFighterInTilesOrder) {
    PlayWith(2);
    Drag(1, 2);
    ASSERT_EQ(Levels(), (std::vector<int>{1, 0, 1}));
    // Spawning fills the first empty tile, here tile 1, so the board is {1, 1, 1} and the next
    // drag merges tile 1 into tile 2.
    Click(*spawn);
    Drag(1, 2);
    ASSERT_EQ(Levels(), (std::vector<int>{1, 0, 2}));
    Click(*fight);
    std::vector<std::string> fighters;
    for (const auto& root : harness.ActiveScene().Roots())
        if (root->Name.rfind("Fighter", 0) == 0) fighters.push_back(root->Name);
    EXPECT_EQ(fighters, (std::vector<std::string>{"Fighter 1", "Fighter 2"}));
    EXPECT_FALSE(Shown(*spawn));
    EXPECT_FALSE(Shown(*fight));
}

}  // namespace
