#pragma once
// Which level scene is which: "Level N" is the entry of scene N. A game mode joins the game by
// registering its entries (scene number, mode, difficulty and the builder of its gameplay) from
// its own folder (content/tictactoe/level.h, content/merger/level.h); content/game registers every
// mode's before the scenes are registered from this table, and the game manager's last level is
// its size. The table knows no mode's code, so the modes build on it and not the other way round.

#include <functional>
#include <string>
#include <vector>

namespace content {

struct LevelShell;
struct LevelShellOptions;

enum class LevelMode {
    // The level-scene shell alone: home screen and Play, nothing to play yet.
    Shell,
    TicTacToe,
    Merger,
};

struct LevelEntry {
    // The scene number N of "Level N".
    int scene = 1;
    LevelMode mode = LevelMode::Shell;
    // The mode's difficulty for this level (its own scale; 0 for the shell).
    int difficulty = 0;
    // Adjusts the shell before it is built (a mode's own camera or level manager); optional.
    std::function<void(LevelShellOptions&)> configureShell;
    // Adds the mode's gameplay to the built shell; none for a shell-only level.
    std::function<void(LevelShell&, const LevelEntry&)> buildGameplay;
};

// Adds a mode's levels. Scenes are numbered from 1 without a gap once every mode has registered;
// a scene registered twice keeps its first entry and logs an error line.
void RegisterLevels(std::vector<LevelEntry> entries);
// Every level scene, scene 1 first; empty before the modes have registered.
const std::vector<LevelEntry>& LevelTable();
// The number of the last level scene (the game manager's maxLevels).
int LastLevel();
// The lowest level drawn for replays after the last one (the game manager's minLevelAfterMaxLevels).
int ReplayFromLevel();
// The entry of "Level N", or none when there is no such level.
const LevelEntry* FindLevel(int scene);
// "Level " followed by N.
std::string LevelSceneName(int scene);

}  // namespace content
