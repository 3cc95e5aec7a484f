#pragma once
// A merge-and-fight level: the arena, the player's savable base and the enemy's army, the unit and
// fighter templates of the level's sport, the spawn and fight controls, the merge effects, and for
// the first merge level the tutorial. The mode registers its levels (scene numbers, sports and
// enemy armies) with the level table.

#include <functional>
#include <vector>

#include "content/merger/sport_figure.h"

namespace content {

struct LevelShell;
struct LevelShellOptions;
struct LevelEntry;

struct EnemyUnit {
    int tile;   // 0..11: the enemy's front row left to right, then the rows behind it
    int level;  // 1..kMaxUnitLevel
};

struct MergerSetup {
    SportKit sport = SportKit::Football;
    std::vector<EnemyUnit> enemy;
    bool tutorial = false;
    // The spawn price stored for the sport when it has none yet.
    int price = 10;
    // How hard every blow of the fight lands (the referee's blowScale): the later armies are
    // bigger and closer matched, so at the first levels' pace their fights would drag on.
    float blowScale = 1;
};

// What a won merge level pays (twice a won tic-tac-toe level), shown on its panel and paid once.
inline constexpr int kMergeWinPoints = 20;

// The highest unit level: two units of it cannot merge.
inline constexpr int kMaxUnitLevel = 8;

// The shell adjustments of a merge level (its level manager, UI manager and end panels).
void ConfigureMergerShell(LevelShellOptions& options, const MergerSetup& setup);
// Builds the level into the shell's world, camera and mode layer.
void BuildMergerLevel(LevelShell& shell, const MergerSetup& setup);

// The level-table builders of a merge level playing `setup`.
std::function<void(LevelShellOptions&)> MergerShell(MergerSetup setup);
std::function<void(LevelShell&, const LevelEntry&)> MergerGameplay(MergerSetup setup);

// Adds the merge levels to the level table.
void RegisterMergerLevels();

}  // namespace content
