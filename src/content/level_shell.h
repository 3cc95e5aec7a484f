#pragma once
// The part every level scene shares: camera, light, time manager, level manager, the home screen
// (title, Play, leaderboard, privacy policy, music and sound switches), the gameplay labels
// (points, level, reward), the level-complete, level-failed and draw panels, the leaderboard's slot
// and the fade overlay. A game mode builds the shell into its level scene and hangs its gameplay on
// the handles it returns:
//
//   void BuildMyLevel(engine::Scene& scene) {
//       content::LevelShell shell = content::BuildLevelShell(scene, *content::FindLevel(2));
//       shell.camera->GetTransform().SetPosition({0, 5, -12});   // the mode's view
//       BuildBoard(*shell.world);                                // 3D gameplay under "World"
//       BuildTurnBanner(*shell.modeUi);                          // gameplay widgets under the
//       panels
//   }
//
// The end panels load levels through their callbacks, as a player expects: Next advances the
// stored level and level number by one and loads the next level scene, Restart reloads the level
// and plays it again at once, Home reloads it to its home screen.

#include <functional>
#include <string>

#include "content/level_table.h"

namespace engine {
class Camera;
class DirectionalLight;
class GameObject;
class Scene;
}  // namespace engine
class MzFadePanel;
class MzGameplayUIManager;
class MzPauseManager;
class MzGlobalTimeManager;
class MzLevelCompletePanel;
class MzLevelFailedPanel;
class MzLevelInfo;
class MzLeaderBoard;
class MzLevelManager;
class MzMainMenu;
class MzUserData;
class MzPoints;
class MzPointsOnLevelCompletion;
class MzUIManager;

namespace engine {
class Text;
}

namespace content {

class PointsCountUp;
class PointsFlightLauncher;

struct LevelShellOptions {
    // Title of the home screen.
    std::string title = "MZ FOOTBALL";
    std::string tagline = "Kick. Score. Win the board!";
    // What the failed and draw cards suggest trying next; a mode sets its own.
    std::string failedTip = "Every level can be won: try another way!";
    std::string drawTip = "So close to a win: try once more!";
    // Show the home screen only until the first Play of the run (then levels go straight on).
    bool nonRepeatableHomeScreen = true;
    // A mode that brings its own camera or light turns these off.
    bool buildCamera = true;
    bool buildLight = true;
    // Puts the level manager on its object; a mode's subclass goes here. Default: MzLevelManager.
    std::function<MzLevelManager&(engine::GameObject&)> addLevelManager;
    // The same for the gameplay UI manager and the complete and failed panels. A mode whose panels
    // load the next level themselves sets panelsLoadLevels, and the shell's buttons only close them.
    std::function<MzGameplayUIManager&(engine::GameObject&)> addGameplayUi;
    std::function<MzLevelCompletePanel&(engine::GameObject&)> addCompletePanel;
    std::function<MzLevelFailedPanel&(engine::GameObject&)> addFailedPanel;
    bool panelsLoadLevels = false;
};

// Handles into the built shell; valid while the scene lives.
struct LevelShell {
    engine::Scene* scene = nullptr;
    const LevelEntry* level = nullptr;
    // Parent of the mode's 3D content.
    engine::GameObject* world = nullptr;
    engine::Camera* camera = nullptr;  // none when the options leave it out
    engine::DirectionalLight* light = nullptr;
    MzGlobalTimeManager* timeManager = nullptr;
    MzLevelManager* levelManager = nullptr;
    MzUIManager* uiManager = nullptr;
    MzGameplayUIManager* gameplayUi = nullptr;
    // Pauses the level (its panel over the end panels, under the fade).
    MzPauseManager* pause = nullptr;
    // The screen-space canvas and, on it, the layers from bottom to top.
    engine::GameObject* canvas = nullptr;
    engine::GameObject* hud = nullptr;     // points and level labels
    engine::GameObject* modeUi = nullptr;  // the mode's gameplay widgets (a full-screen layer)
    MzMainMenu* mainMenu = nullptr;
    engine::GameObject* leaderboardSlot = nullptr;  // where the leaderboard panel goes
    MzLeaderBoard* leaderboard = nullptr;
    MzUserData* profilePanel = nullptr;  // over the home screen until a profile is stored
    MzLevelCompletePanel* levelCompletePanel = nullptr;
    MzLevelFailedPanel* levelFailedPanel = nullptr;
    MzLevelFailedPanel* levelDrawPanel = nullptr;
    MzFadePanel* fadePanel = nullptr;
    MzPoints* points = nullptr;
    MzLevelInfo* levelInfo = nullptr;
    MzPointsOnLevelCompletion* reward = nullptr;
    // The counter's roll-up and the reward's flight to it on a won level; the flight starts over
    // the world's origin until the mode points it at its board.
    PointsCountUp* pointsCountUp = nullptr;
    PointsFlightLauncher* pointsFlight = nullptr;
    // The failed card's message ("So close! Try again.") and the tips under both cards' messages.
    engine::Text* failedMessage = nullptr;
    engine::Text* failedTip = nullptr;
    engine::Text* drawTip = nullptr;
};

// Builds the shell into `scene` while the scene is being built.
LevelShell BuildLevelShell(engine::Scene& scene, const LevelEntry& level,
                           const LevelShellOptions& options = {});

// A whole level scene from its table entry: the shell (adjusted by the entry) and the mode's
// gameplay on it.
void BuildLevelScene(engine::Scene& scene, const LevelEntry& level);

// What the end panels' buttons do after their panel has closed (wired by the shell). A won level
// is never played again from its panel: Next and Restart go on to the next level, Home too but to
// its home screen; after a failed or drawn level Restart replays it and Home shows it on the home
// screen.
void GoToNextLevel();
void GoHomeToNextLevel();
void ReplayLevel();
void GoHome();

}  // namespace content
