#include "mzfootball/leaderboard_command.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "content/leaderboard_panel.h"
#include "content/ui_kit.h"
#include "flow/game_manager.h"
#include "platform/core/engine.h"
#include "platform/store/persistent_store.h"
#include "social/leaderboard.h"

namespace mz::app {

int LeaderboardCommand::Seed(const LeaderboardSettings& settings) const {
    if (!settings.Configured()) {
        std::fprintf(
            stderr,
            "mzfootball: seeding needs --leaderboard and --leaderboard-key (or the settings file)\n");
        return 2;
    }
    if (minScore > maxScore) {
        std::fprintf(stderr, "mzfootball: MIN %d is above MAX %d\n", minScore, maxScore);
        return 2;
    }
    engine::Engine eng;
    engine::PersistentStore::Use(engine::Store::OpenFile(
        storePath.empty() ? engine::Store::DefaultPath() : std::filesystem::path(storePath)));
    LeaderboardClient::Current().SetSettings(settings);
    MzGameManager::PublicLeaderboardKey = settings.publicKey;

    MzLeaderBoard* board = nullptr;
    eng.RegisterScene("Seed", [&board](engine::Scene& scene) {
        board = &content::BuildLeaderboardPanel(content::ui::Canvas(scene, "UI"));
    });
    eng.LoadSceneNow("Seed");
    board->GetGameObject().SetActive(true);
    board->UploadFakeData(minScore, maxScore);
    // Each upload is bounded by the web client's timeouts, so this ends; frames a millisecond
    // apart let the requests move on.
    while (board->Seeding()) {
        eng.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const int uploaded = board->SeededUploads();
    const int failed = board->FailedSeedUploads();
    std::printf("seeded %d entries, %d failed\n", uploaded, failed);
    return failed == 0 ? 0 : 1;
}

}  // namespace mz::app
