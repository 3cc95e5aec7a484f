// The merge purse pays for a fight that was not won: a lost or drawn one brings the price of one
// unit, so the next attempt is not the same fight against the same army again.

#include <gtest/gtest.h>

#include "content/merger/merger_purse.h"
#include "flow/game_manager.h"
#include "flow/level_manager.h"
#include "modes/merger/merger_level_manager.h"
#include "support/engine_fixture.h"

namespace {

class MergerPurseTest : public mztest::EngineTest {};

TEST_F(MergerPurseTest, AFightNotWonPaysOneUnit) {
    struct Case {
        const char* name;
        void (MzLevelManager::*end)();
        int paid;
    };
    const Case cases[] = {
        {"lost", &MzLevelManager::LevelFailed, 15},
        {"drawn", &MzLevelManager::LevelDraw, 15},
        {"won", &MzLevelManager::LevelComplete, 0},
    };
    MzMergerLevelManager::SetSport(Sports::Punching);
    MzMergerLevelManager::SetRequiredPointsToSpawn(15);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& go = harness.CreateObject("Level");
        auto& level = go.AddComponent<MzLevelManager>();
        go.AddComponent<content::MergerPurse>();
        harness.Frames(1);
        level.LevelState = MzLevelState::Progress;
        MzGameManager::SetPoints(4);
        (level.*c.end)();
        EXPECT_EQ(MzGameManager::Points(), 4 + c.paid);
        engine::Destroy(go);
        harness.Frames(1);
    }
}

}  // namespace
