#include "content/game/game_content.h"

#include "content/level_shell.h"
#include "content/level_table.h"
#include "content/loading_scene.h"
#include "content/merger/level.h"
#include "content/splash_scene.h"
#include "content/tictactoe/level.h"
#include "flow/constants.h"
#include "flow/level_manager.h"
#include "platform/core/log.h"
#include "social/leaderboard.h"
#include "social/leaderboard_client.h"
#include "ui/ui_manager.h"

namespace content {

void RegisterGameLevels() {
    if (!LevelTable().empty()) return;
    RegisterTicTacToeLevels();
    RegisterMergerLevels();
    const auto& table = LevelTable();
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i].scene != static_cast<int>(i) + 1) {
            engine::Log::Error("No mode registers level {}", i + 1);
            break;
        }
}

void RegisterGameScenes(engine::Engine& engine) {
    RegisterGameLevels();
    // A won level uploads the player's entry through the leaderboard.
    MzLevelManager::UploadLeaderboardEntry = &MzLeaderBoard::UploadLeaderboardEntry;
    MzUIManager::LeaderboardReachable = [] {
        return LeaderboardClient::Current().ServiceReachable();
    };
    engine.RegisterScene(kFirstScene, &BuildSplashScene);
    engine.RegisterScene(std::string(MzConstants::Scenes::Loading), &BuildLoadingScene);
    for (const LevelEntry& level : LevelTable()) {
        engine.RegisterScene(LevelSceneName(level.scene),
                             [&level](engine::Scene& scene) { BuildLevelScene(scene, level); });
    }
}

}  // namespace content
