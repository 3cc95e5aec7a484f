#include "modes/merger/merge_fixture.h"

#include "flow/game_manager.h"
#include "flow/home_button.h"
#include "flow/next_button.h"
#include "flow/play_button.h"
#include "flow/restart_button.h"
#include "modes/merger/default_merge_detector.h"
#include "modes/merger/default_merger.h"
#include "modes/merger/merge_manager.h"
#include "modes/merger/mergeable_object.h"
#include "modes/merger/merger_buttons_handler.h"
#include "modes/merger/search_by_base_filter.h"
#include "modes/merger/search_by_data_filter.h"
#include "modes/merger/tile_data_saving_system.h"
#include "platform/core/scene.h"
#include "platform/physics/box_collider.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "toolkit/input/click_to_hold.h"
#include "toolkit/movement/movable_object.h"
#include "toolkit/search/search_by_distance.h"
#include "toolkit/search/searchable_object.h"
#include "toolkit/spawn/spawnable_object.h"
#include "ui/level_info_panel.h"
#include "ui/main_menu.h"
#include "ui/ui_manager.h"

namespace mergetest {

std::shared_ptr<MzMergerDataSo> FootballUnits(int maxLevel) {
    auto data = std::make_shared<MzMergerDataSo>();
    // The build functions below are stored inside the table itself. Capturing the shared pointer
    // in them would make the table own itself and never be freed, so they hold a weak one, and the
    // owner, here the player's base, must keep the table alive.
    std::weak_ptr<MzMergerDataSo> table = data;
    for (int n = 1; n <= maxLevel; ++n)
        data->mergerData.push_back({n, [n, table](engine::GameObject& go) {
                                        // `n` is captured by value because this runs after the
                                        // loop has ended, whenever a unit of that level is made.
                                        go.Name = "Unit " + std::to_string(n);
                                        go.Tag = "Draggable";
                                        go.AddComponent<engine::BoxCollider>().size =
                                            glm::vec3(0.8f);
                                        auto& unit = go.AddComponent<MzMergeableObject>();
                                        unit.id = MergeableObjectId(n, Sports::Football);
                                        unit.movableObject = &go.AddComponent<MzMovableObject>();
                                        auto& rule = go.AddComponent<MzSearchByDistance>();
                                        // Tile origins are 1.5 apart, so this radius is shorter
                                        // than the step from one tile to the next.
                                        rule.searchableRadius = 1.0f;
                                        // A mask has one bit per layer, so layer 8 becomes 1 << 8
                                        // = 256. SetUp puts the tiles on the same layer; if the
                                        // two differed, the search would look past them.
                                        rule.layerToSearch = engine::LayerMask(1u << kTileLayer);
                                        auto& byBase = go.AddComponent<MzSearchByBaseFilter>();
                                        byBase.allowedTileBases = {BaseId(1, BaseType::Player)};
                                        auto& byData = go.AddComponent<MzSearchByDataFilter>();
                                        byData.data = table.lock();
                                        auto& search = go.AddComponent<MzSearchableObject>();
                                        // The rule and the filters are plain pointers to
                                        // components of this same object, so they rely on
                                        // component addresses staying put while further components
                                        // are added.
                                        search.searchRule = &rule;
                                        search.filters = {&byBase, &byData};
                                        unit.searchableObject = &search;
                                        auto& fighter = go.AddComponent<MzSpawnableObject>();
                                        fighter.objectsToSpawn = {[n](engine::GameObject& f) {
                                            f.Name = "Fighter " + std::to_string(n);
                                        }};
                                        unit.spawnAbleObject = &fighter;
                                    }});
    return data;
}

namespace {

// Adds the engine's button and the framework's button to one new child and links them. The link is
// what Click and Interactable go through later, so a button made without it can't be used with
// them.
template <class B>
B& AddButton(engine::GameObject& parent, const std::string& name) {
    auto& go = parent.CreateChild(name);
    auto& control = go.AddComponent<engine::Button>();
    auto& button = go.AddComponent<B>();
    button.SetButton(&control);
    return button;
}

}  // namespace

void MergeLevel::SetUp() {
    // The flag is static and outlasts a scene, so it is cleared both here and in TearDown to keep
    // one test's home screen from affecting the next.
    MzLevelManager::ResetHomeScreenShown();
    // Captures the fixture, not a copy of `setup`, so a change made between two loads takes effect
    // at the next one.
    auto build = [this](engine::Scene& s) {
        level = &s.CreateObject("LevelManager").AddComponent<MzMergerLevelManager>();
        auto& cameraObject = s.CreateObject("Main Camera");
        cameraObject.Tag = "MainCamera";
        // x = 1.5 is the middle of the default three tiles, which lie at 0, 1.5 and 3.
        cameraObject.GetTransform().SetPosition({1.5f, 8, -6});
        cameraObject.GetTransform().SetEulerAngles({50, 0, 0});
        camera = &cameraObject.AddComponent<engine::Camera>();
        cameraObject.AddComponent<MzClickToHold>();
        auto& merging = s.CreateObject("MergeManager");
        merging.AddComponent<MzMergeManager>();
        merging.AddComponent<MzDefaultMerger>();
        merging.AddComponent<MzDefaultMergeDetector>();
        level->TutorialLevel = setup.tutorialLevel;

        auto& canvas = s.CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        auto& menu = canvas.CreateChild("MainMenu");
        auto& mainMenu = menu.AddComponent<MzMainMenu>();
        play = &AddButton<MzPlayButton>(menu, "PlayButton").GetGameObject();
        auto& fadeObject = canvas.CreateChild("Fade");
        auto& fade = fadeObject.AddComponent<MzFadePanel>();
        fade.image = &fadeObject.AddComponent<engine::Image>();

        // Along the bottom edge, clear of the board, as the game's controls are.
        auto& controls = canvas.CreateChild("Controls");
        controls.UseTransform<engine::RectTransform>().Set({0, 0}, {1, 0}, {0.5f, 0}, {0, 0},
                                                           {0, 200});
        fight = &AddButton<MzFightButton>(controls, "FightButton");
        spawn = &AddButton<MzMoSpawnButton>(controls, "SpawnButton");
        auto& priceObject = controls.CreateChild("Price");
        priceObject.AddComponent<engine::Text>();
        priceLabel = &priceObject.AddComponent<MzMergerSpawnPoints>();
        // Only the two button objects are switched off. Their parent and the price label stay
        // active, so the label can be read before Play.
        fight->GetGameObject().SetActive(false);
        spawn->GetGameObject().SetActive(false);
        auto& info = canvas.CreateChild("LevelInfo");
        levelInfo = &info.AddComponent<MzLevelInfoPanel>();
        info.SetActive(false);

        auto& completeObject = canvas.CreateChild("Complete");
        complete = &completeObject.AddComponent<MzMergerLevelCompletePanel>();
        next = &AddButton<MzNextButton>(completeObject, "Next");
        completeRestart = &AddButton<MzRestartButton>(completeObject, "Restart");
        completeHome = &AddButton<MzHomeButton>(completeObject, "Home");
        completeObject.SetActive(false);
        auto& failedObject = canvas.CreateChild("Failed");
        failed = &failedObject.AddComponent<MzMergerLevelFailedPanel>();
        failedRestart = &AddButton<MzRestartButton>(failedObject, "Restart");
        failedHome = &AddButton<MzHomeButton>(failedObject, "Home");
        failedObject.SetActive(false);

        auto& managers = s.CreateObject("UIManagers");
        auto& uiManager = managers.AddComponent<MzUIManager>();
        uiManager.mainMenu = &mainMenu;
        uiManager.fadePanel = &fade;
        ui = &managers.AddComponent<MzMergerGameplayUIManager>();
        ui->fightButton = fight;
        ui->spawnButton = spawn;
        ui->levelInfoPanel = levelInfo;
        ui->levelCompletePanel = complete;
        ui->levelFailedPanel = failed;
        // A draw has no panel of its own here and shares the one for a loss.
        ui->levelDrawPanel = failed;

        auto& baseObject = s.CreateObject("PlayerBase");
        base = &baseObject.AddComponent<MzMergerPlayerBase>();
        // Every load gets a new table, and this assignment keeps it alive for the weak pointers in
        // its build functions.
        base->data = FootballUnits(setup.maxUnitLevel);
        baseObject.AddComponent<MzTileDataSavingSystem>().tilesBase = base;
        baseObject.AddComponent<MzMergerButtonsHandler>();
        // The builder runs once per load, so the pointers to the previous scene's tiles must go
        // first. Otherwise a second load of three tiles would leave six entries, the first three
        // of them stale.
        tiles.clear();
        for (int i = 0; i < setup.tiles; ++i) {
            auto& tileObject = baseObject.CreateChild("Tile " + std::to_string(i));
            tileObject.GetTransform().SetLocalPosition({1.5f * static_cast<float>(i), 0, 0});
            auto& tile = tileObject.AddComponent<MzTile>();
            tile.id = TileId(i);
            tile.hasBase = true;
            auto& placement = tileObject.CreateChild("Placement");
            // Half a unit above the tile; Drag presses and releases at this point.
            placement.GetTransform().SetLocalPosition({0, 0.5f, 0});
            tile.placementPosition = &placement.GetTransform();
            tileObject.Layer = kTileLayer;
            tileObject.AddComponent<engine::BoxCollider>().size = glm::vec3(1.2f, 0.1f, 1.2f);
            // Both lists are filled in the same order, so index i in Drag and Levels is also tile
            // i of the base.
            base->tiles.emplace_back(&tile);
            tiles.push_back(&tile);
        }
    };
    harness.GetEngine().RegisterScene("Level 1", build);
    harness.GetEngine().RegisterScene("Level 2", build);
    // Loaded at once, so the game manager is there when a test sets points before its first Load.
    // A maximum of 3 leaves room above level 2.
    harness.LoadScene("Boot", [](engine::Scene& s) {
        s.CreateObject("GameManager").AddComponent<MzGameManager>().maxLevels = 3;
    });
    harness.Frames(1);
}

void MergeLevel::TearDown() {
    MzLevelManager::ResetHomeScreenShown();
}

void MergeLevel::Load() {
    harness.GetEngine().LoadSceneNow("Level 1");
    harness.Frames(1);
}

void MergeLevel::ReachLoad() {
    // A failed ASSERT leaves only this function, not the calling test, which goes on with its next
    // statement.
    ASSERT_TRUE(harness.FramesUntil([this] { return level->LevelState == MzLevelState::Load; }));
}

void MergeLevel::Play() {
    ReachLoad();
    harness.Seconds(0.6);  // the scene fades in
    Click(*play->GetComponent<MzPlayButton>());
    // No frame runs between the click and this check, so the state has to change within the click
    // itself.
    ASSERT_EQ(level->LevelState, MzLevelState::Progress);
}

// Keeps x and y of the projected point and drops any depth.
glm::vec2 MergeLevel::ScreenOf(glm::vec3 world) const {
    return glm::vec2(camera->WorldToScreenPoint(world));
}

// Queues the whole gesture ahead of time, then runs the frames that play it. The second argument
// of Move and Release is the number of frames from now.
void MergeLevel::Drag(int from, int to) {
    const glm::vec3 start = tiles[static_cast<std::size_t>(from)]->placementPosition->Position();
    const glm::vec3 end = tiles[static_cast<std::size_t>(to)]->placementPosition->Position();
    harness.Press(ScreenOf(start));
    constexpr int kSteps = 6;
    // The cast keeps the division in floating point; whole numbers would give 0 until the last
    // step. From tile 0 to tile 1, x goes 0.25, 0.5 and so on up to 1.5.
    for (int i = 1; i <= kSteps; ++i)
        harness.Move(ScreenOf(glm::mix(start, end, static_cast<float>(i) / kSteps)),
                     static_cast<std::uint64_t>(i));
    // The unit trails the pointer; the player holds it over the target until it has caught up.
    constexpr int kHold = 30;
    // The release falls on frame 6 + 30 = 36, so 37 frames are run to be sure that it is handled
    // before the glide begins.
    harness.Release(ScreenOf(end), kSteps + kHold);
    harness.Frames(kSteps + kHold + 1);
    harness.Seconds(0.5);
}

// Invokes the event directly, without a pointer position. Nothing here asks whether the button is
// shown or interactable, so tests check that separately.
void MergeLevel::Click(MzUIButtonBase& button) {
    button.GetButton()->onClick.Invoke();
}

bool MergeLevel::Interactable(const MzUIButtonBase& button) {
    return button.GetButton()->Interactable();
}

std::vector<int> MergeLevel::Levels() const {
    std::vector<int> out;
    // IsEmpty is asked first so that a unit is looked up only where there is one. A lone level 2
    // unit on the first of three tiles gives {2, 0, 0}.
    for (MzTile* tile : tiles)
        out.push_back(tile->IsEmpty() ? 0 : tile->MergeableObject()->GetId().id);
    return out;
}

}  // namespace mergetest
