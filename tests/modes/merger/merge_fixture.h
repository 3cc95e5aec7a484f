#pragma once
// A merge level on the virtual clock: the level manager, both UI managers with the merge controls
// and end panels, and the player's base with its tiles, storage and buttons handler. The unit
// table has football units of levels 1 to 3. "Level 1" can be loaded again to test what the
// store brings back; "Level 2" is the same level under the next name.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "modes/merger/fight_button.h"
#include "modes/merger/merger_data_so.h"
#include "modes/merger/merger_gameplay_ui_manager.h"
#include "modes/merger/merger_level_complete_panel.h"
#include "modes/merger/merger_level_failed_panel.h"
#include "modes/merger/merger_level_manager.h"
#include "modes/merger/merger_player_base.h"
#include "modes/merger/merger_spawn_points.h"
#include "modes/merger/mo_spawn_button.h"
#include "modes/merger/tile.h"
#include "platform/core/camera.h"
#include "platform/store/persistent_store.h"
#include "platform/ui/button.h"
#include "support/engine_fixture.h"
#include "ui/level_info_panel.h"

namespace mergetest {

// The layer of the tiles, the only one a unit's search looks at.
inline constexpr int kTileLayer = 8;

// A unit table of football units, levels 1..maxLevel: draggable units that search the tiles of
// the player's base (within 1 unit) and glide onto them.
std::shared_ptr<MzMergerDataSo> FootballUnits(int maxLevel = 3);

struct MergeSetup {
    int tiles = 3;
    bool tutorialLevel = false;
    // Built per load: the table of the scene's base.
    int maxUnitLevel = 3;
};

class MergeLevel : public mztest::EngineTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Loads "Level 1" (again) and runs its first frame.
    void Load();
    std::string ActiveScene() { return harness.GetEngine().ActiveScene().Name(); }
    // Runs until the level is in Load (the buttons have been evaluated).
    void ReachLoad();
    // Presses Play on the home screen once it has faded in: the level goes to Progress.
    void Play();
    // Drags the unit on tile `from` over tile `to`, holds it there until it has caught up and drops
    // it, then lets it glide for half a second.
    void Drag(int from, int to);
    glm::vec2 ScreenOf(glm::vec3 world) const;
    // Clicks a framework button's engine button, as a released tap would.
    static void Click(MzUIButtonBase& button);
    static bool Interactable(const MzUIButtonBase& button);
    static bool Shown(const engine::Component& c) { return c.GetGameObject().ActiveInHierarchy(); }
    engine::Store& Store() { return engine::PersistentStore::Get(); }
    // The level of the unit on each tile, 0 for an empty one.
    std::vector<int> Levels() const;

  public:
    MergeSetup setup;
    MzMergerLevelManager* level = nullptr;
    MzMergerGameplayUIManager* ui = nullptr;
    MzMergerPlayerBase* base = nullptr;
    std::vector<MzTile*> tiles;
    MzFightButton* fight = nullptr;
    MzMoSpawnButton* spawn = nullptr;
    MzLevelInfoPanel* levelInfo = nullptr;
    MzMergerSpawnPoints* priceLabel = nullptr;
    MzMergerLevelCompletePanel* complete = nullptr;
    MzMergerLevelFailedPanel* failed = nullptr;
    engine::GameObject* play = nullptr;
    engine::Camera* camera = nullptr;
    // The end panels' buttons.
    MzUIButton* next = nullptr;
    MzUIButton* completeRestart = nullptr;
    MzUIButton* completeHome = nullptr;
    MzUIButton* failedRestart = nullptr;
    MzUIButton* failedHome = nullptr;
};

}  // namespace mergetest
