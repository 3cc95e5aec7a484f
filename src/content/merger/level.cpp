#include "content/merger/level.h"

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "content/level_shell.h"
#include "content/level_table.h"
#include "content/merger/arena.h"
#include "content/merger/enemy_army.h"
#include "content/merger/fight_camera.h"
#include "content/merger/fight_hit_numbers.h"
#include "content/merger/merge_hud.h"
#include "content/merger/merge_tutorial.h"
#include "content/merger/merger_purse.h"
#include "content/merger/refused_press.h"
#include "content/merger/team_health_bars.h"
#include "content/merger/unit_templates.h"
#include "flow/game_manager.h"
#include "modes/merger/fight/merger_fight_referee.h"
#include "modes/merger/fight_button.h"
#include "modes/merger/merger_buttons_handler.h"
#include "modes/merger/merger_data_so.h"
#include "modes/merger/merger_gameplay_ui_manager.h"
#include "modes/merger/merger_level_complete_panel.h"
#include "modes/merger/merger_level_failed_panel.h"
#include "modes/merger/merger_level_manager.h"
#include "modes/merger/merger_player_base.h"
#include "modes/merger/merger_spawn_points.h"
#include "modes/merger/mo_spawn_button.h"
#include "modes/merger/savable_data_base.h"
#include "modes/merger/tile.h"
#include "modes/merger/tile_data_saving_system.h"
#include "platform/core/camera.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/layer_mask.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "toolkit/selection/selectable_object.h"
#include "toolkit/selection/selection_material.h"
#include "ui/level_info_panel.h"

namespace content {

namespace {

const char* SportTitle(SportKit sport) {
    switch (sport) {
        case SportKit::Football:
            return "FOOTBALL";
        case SportKit::Punching:
            return "BOXING";
        case SportKit::BasketBall:
            return "BASKETBALL";
    }
    return "";
}

// Enemies of levels 1, 3 and 2 give "Beat 3 rivals, best level 3". An empty army gives "Beat 0
// rivals, best level 0", as the top level starts at 0.
std::string Challenge(const MergerSetup& setup) {
    int top = 0;
    for (const EnemyUnit& u : setup.enemy) top = std::max(top, u.level);
    const std::size_t n = setup.enemy.size();
    return "Beat " + std::to_string(n) + (n == 1 ? " rival" : " rivals") + ", best level " +
           std::to_string(top);
}

// A tile lights up in gold while a dragged unit targets it.
void AddHighlight(MzTile& tile, engine::GameObject& pad) {
    auto* renderer = pad.GetComponent<engine::MeshRenderer>();
    // A pad without a mesh renderer has nothing to tint, so its tile is left without a selectable
    // object.
    if (!renderer) return;
    auto& look = pad.AddComponent<MzSelectionMaterial>();
    look.render = renderer;
    look.selectionType = MaterialSelectionType::Color;
    look.colorSelectionProperties.baseColor = {1.0f, 0.86f, 0.3f, 1.0f};
    look.colorSelectionProperties.effectEmission = true;
    look.colorSelectionProperties.emissionColor = {0.55f, 0.42f, 0.05f, 1.0f};
    auto& selectable = pad.AddComponent<MzSelectableObject>();
    selectable.selectionMaterial = &look;
    tile.selectableObject = &selectable;
}

template <class Base>
Base& BuildBase(engine::GameObject& object, const std::vector<ArenaTile>& tiles, BaseId id,
                const std::shared_ptr<MzMergerDataSo>& data) {
    auto& base = object.AddComponent<Base>();
    base.id = id;
    base.data = data;
    for (const ArenaTile& t : tiles) {
        auto& tile = t.object->AddComponent<MzTile>();
        tile.id = TileId(t.id);
        tile.hasBase = true;
        tile.placementPosition = &t.placement->GetTransform();
        AddHighlight(tile, *t.object);
        base.tiles.emplace_back(&tile);
    }
    return base;
}

}  // namespace

void ConfigureMergerShell(LevelShellOptions& options, const MergerSetup& setup) {
    options.addLevelManager = [setup](engine::GameObject& go) -> MzLevelManager& {
        auto& level = go.AddComponent<MzMergerLevelManager>();
        level.sport = ToSports(setup.sport);
        level.defaultRequiredPointsValue = setup.price;
        level.TutorialLevel = setup.tutorial;
        // A won merge level is worth two tic-tac-toe wins, shown and paid as one amount.
        level.PointsOnLevelCompletion = kMergeWinPoints;
        return level;
    };
    options.addGameplayUi = [](engine::GameObject& go) -> MzGameplayUIManager& {
        return go.AddComponent<MzMergerGameplayUIManager>();
    };
    options.addCompletePanel = [](engine::GameObject& go) -> MzLevelCompletePanel& {
        return go.AddComponent<MzMergerLevelCompletePanel>();
    };
    options.addFailedPanel = [](engine::GameObject& go) -> MzLevelFailedPanel& {
        return go.AddComponent<MzMergerLevelFailedPanel>();
    };
    options.panelsLoadLevels = true;
}

void BuildMergerLevel(LevelShell& shell, const MergerSetup& setup) {
    engine::Scene& scene = *shell.scene;
    Arena arena = BuildArena(scene, shell.world);
    if (shell.camera) FrameArena(*shell.camera);

    // The player's base keeps its board in the store; the enemy's is laid out by the level.
    auto& player = BuildBase<MzMergerPlayerBase>(*arena.playerBase, arena.playerTiles,
                                                 BaseId(1, BaseType::Player),
                                                 UnitData(setup.sport, Side::Player));
    arena.playerBase->AddComponent<MzTileDataSavingSystem>().tilesBase = &player;
    arena.playerBase->AddComponent<MzMergerButtonsHandler>().playerBase = &player;
    auto& enemy =
        BuildBase<MzSavableDataBase>(*arena.enemyBase, arena.enemyTiles, BaseId(1, BaseType::Enemy),
                                     UnitData(setup.sport, Side::Enemy));
    auto& army = arena.enemyBase->AddComponent<EnemyArmy>();
    army.base = &enemy;
    army.units = setup.enemy;

    BuildMergeMechanics(scene, shell.camera);

    // The controls.
    MergeHud hud = BuildMergeHud(*shell.modeUi, SportTitle(setup.sport), Challenge(setup));
    auto& spawn = hud.spawnButton->AddComponent<MzMoSpawnButton>();
    auto& fight = hud.fightButton->AddComponent<MzFightButton>();
    auto& price = hud.priceText->GetGameObject().AddComponent<MzMergerSpawnPoints>();
    price.text = hud.priceText;
    auto& info = hud.levelInfoPanel->AddComponent<MzLevelInfoPanel>();
    // A press on a greyed-out control says why nothing happened.
    for (engine::GameObject* control : {hud.spawnButton, hud.fightButton}) {
        auto& refused = control->AddComponent<RefusedPress>();
        refused.button = control->GetComponent<engine::Button>();
        if (engine::GameObject* face = control->FindChild("Face"))
            refused.shaken = dynamic_cast<engine::RectTransform*>(&face->GetTransform());
        if (control == hud.spawnButton) refused.price = hud.priceText;
    }
    // Shown when play begins (or by the tutorial's steps).
    hud.spawnButton->SetActive(false);
    hud.fightButton->SetActive(false);
    hud.levelInfoPanel->SetActive(false);
    hud.hitTexts->AddComponent<FightHitNumbers>();

    auto* ui = dynamic_cast<MzMergerGameplayUIManager*>(shell.gameplayUi);
    if (ui) {
        ui->spawnButton = &spawn;
        ui->fightButton = &fight;
        ui->levelInfoPanel = &info;
    }

    auto& referee = scene.CreateObject("Fight Referee").AddComponent<MzMergerFightReferee>();
    referee.blowScale = setup.blowScale;
    BuildTeamHealthBars(*shell.modeUi, referee);
    if (shell.camera) {
        auto& closeUp = shell.camera->GetGameObject().AddComponent<FightCamera>();
        closeUp.camera = shell.camera;
        referee.onFightStart.Add(&closeUp, &FightCamera::OnFightStart);
        referee.onFightEnd.Add(&closeUp, &FightCamera::OnFightEnd);
    }
    auto& purse = scene.CreateObject("Purse").AddComponent<MergerPurse>();
    purse.playerBase = &player;
    purse.tutorial = setup.tutorial;

    if (setup.tutorial) BuildMergeTutorial(*shell.modeUi, player, spawn, fight);
}

std::function<void(LevelShellOptions&)> MergerShell(MergerSetup setup) {
    return [setup = std::move(setup)](LevelShellOptions& options) {
        ConfigureMergerShell(options, setup);
    };
}

std::function<void(LevelShell&, const LevelEntry&)> MergerGameplay(MergerSetup setup) {
    return [setup = std::move(setup)](LevelShell& shell, const LevelEntry&) {
        BuildMergerLevel(shell, setup);
    };
}

void RegisterMergerLevels() {
    // Between the tic-tac-toe levels (content/tictactoe/level.cpp). The board carries over from
    // one merge level to the next, so the enemy armies grow with what a player who spawns and
    // merges has by then: the early ones fall to a few spawned units, the later ones only to
    // merged ones (the difficulty counts the level 1 units the enemy's army is merged from).
    // The first two merge levels fight at the pace a newcomer learns at (8 to 15 s a fight); from
    // the third on, the armies are larger and close to the player's, and blows land twice as hard
    // to keep those fights as short (8 to 20 s for a player who merges all he can).
    using S = SportKit;
    struct Row {
        int scene;
        MergerSetup setup;
        float blowScale = 1;
    };
    const Row rows[] = {
        {3, {S::Football, {{1, 1}}, true}},  // the merge tutorial
        {4, {S::Football, {{1, 2}, {0, 1}}}},
        {6, {S::Punching, {{1, 3}, {0, 2}}}, 2},
        {7, {S::BasketBall, {{1, 3}, {0, 3}, {2, 2}}}, 2},
        {9, {S::Football, {{1, 3}, {0, 3}, {2, 3}}}, 2},
        {11, {S::Punching, {{1, 4}, {0, 3}, {2, 2}}}, 2},
        {13, {S::BasketBall, {{1, 4}, {0, 4}, {2, 3}, {4, 2}}}, 2},
        {15, {S::Football, {{0, 4}, {2, 4}, {4, 4}, {1, 2}}}, 2},  // the last stand
    };
    std::vector<LevelEntry> levels;
    for (Row row : rows) {
        row.setup.blowScale = row.blowScale;
        LevelEntry entry;
        entry.scene = row.scene;
        entry.mode = LevelMode::Merger;
        for (const EnemyUnit& u : row.setup.enemy) entry.difficulty += 1 << (u.level - 1);
        entry.configureShell = MergerShell(row.setup);
        entry.buildGameplay = MergerGameplay(row.setup);
        levels.push_back(std::move(entry));
    }
    RegisterLevels(std::move(levels));
}

}  // namespace content
