#include "content/game_content.h"

#include "content/level_shell.h"
#include "content/level_table.h"
#include "content/loading_scene.h"
#include "content/splash_scene.h"
#include "flow/constants.h"
#include "flow/level_manager.h"
#include "social/leaderboard.h"
#include "social/leaderboard_client.h"
#include "ui/ui_manager.h"

namespace content {

void RegisterGameScenes(engine::Engine& engine) {
    // A won level uploads the player's entry through the leaderboard.
    MzLevelManager::UploadLeaderboardEntry = &MzLeaderBoard::UploadLeaderboardEntry;
    MzUIManager::LeaderboardReachable = [] { return LeaderboardClient::Current().ServiceReachable(); };
    engine.RegisterScene(kFirstScene, &BuildSplashScene);
    engine.RegisterScene(std::string(MzConstants::Scenes::Loading), &BuildLoadingScene);
    for (const LevelEntry& level : LevelTable()) {
        engine.RegisterScene(LevelSceneName(level.scene),
                             [&level](engine::Scene& scene) { BuildLevelScene(scene, level); });
    }
}

}  // namespace content
