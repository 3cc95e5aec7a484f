#include "mzfootball/game_run.h"

#include <chrono>
#include <memory>

#include <cstdio>
#include <filesystem>

#include "analytics/level_reports.h"
#include "content/game/game_content.h"
#include "mzfootball/autoplay_bot.h"
#include "mzfootball/settings.h"
#include "platform/analytics/analytics_uploader.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/trace.h"
#include "platform/device/network.h"
#include "platform/net/web_client.h"
#include "platform/random/random.h"
#include "platform/render/render_system.h"
#include "platform/store/persistent_store.h"
#include "platform/test_scene/test_scene.h"
#include "social/leaderboard_client.h"

namespace mz::app {

namespace {

constexpr int kWindowWidth = 540;
constexpr int kWindowHeight = 960;

// A fresh run gets a store in memory, even when a store path is given as well.
engine::Store OpenStore(const Options& o) {
    if (o.fresh) return engine::Store::InMemory();
    return engine::Store::OpenFile(o.storePath.empty() ? engine::Store::DefaultPath()
                                                       : std::filesystem::path(o.storePath));
}

// The analytics log lives beside the store; a throw-away run keeps none unless asked for one.
std::filesystem::path AnalyticsFolder(const Options& o) {
    if (!o.analyticsDir.empty()) return o.analyticsDir;
    if (o.fresh) return {};
    if (o.storePath.empty()) return engine::AnalyticsLog::DefaultDirectory();
    // The path is made absolute first because a bare file name such as "save.db" has an empty
    // parent, and RunGame reads an empty folder as "keep no log".
    return std::filesystem::absolute(o.storePath).parent_path();
}

// A screenshot run renders offscreen on the virtual clock, so the picture is the same every time.
bool Screenshot(const Options& o) {
    return !o.screenshotPath.empty();
}

// False, with a line saying so, when the trace asked for is incomplete.
bool CloseTrace(const Options& o) {
    if (engine::Trace::Close()) return true;
    std::fprintf(stderr, "mzfootball: could not write the trace %s\n", o.tracePath.c_str());
    return false;
}

}  // namespace

int RunGame(const Options& o) {
    const auto launched = std::chrono::steady_clock::now();
    engine::Log::SetDevelopment(o.dev);
    engine::Network::ForceOffline(o.offline);

    const bool windowed = !o.headless && !Screenshot(o);
    engine::EngineConfig config;
    config.headless = !windowed;
    config.clock = windowed ? engine::ClockKind::Real : engine::ClockKind::Virtual;
    config.screenWidth = kWindowWidth;
    config.screenHeight = kWindowHeight;
    engine::Engine eng(config);

    if (!o.tracePath.empty() && !engine::Trace::Open(o.tracePath)) return 1;
    if (o.seed) engine::Random::Seed(*o.seed);
    engine::PersistentStore::Use(OpenStore(o));
    if (const auto folder = AnalyticsFolder(o); !folder.empty()) {
        eng.GetSystem<MzLevelReports>().OpenLog(folder);
        const engine::AnalyticsUploadSettings upload = AnalyticsUploadSettingsOf(o);
        if (upload.Configured() && !o.offline)
            eng.GetSystem<engine::AnalyticsUploader>().Start(upload, folder);
    }
    if (o.level) {
        // Playing from a chosen level makes it the stored current level, as Next would.
        engine::PersistentStore::Get().SetInt("MzLevel", *o.level);
        engine::PersistentStore::Get().SetInt("MzLevelNumber", *o.level);
    }

    if (windowed || Screenshot(o)) {
        auto& render = eng.GetSystem<engine::RenderSystem>();
        if (!render.OpenWindow(kWindowWidth, kWindowHeight, "Mz Football", Screenshot(o))) {
            std::fprintf(stderr, "mzfootball: cannot open a window: %s (try --headless)\n",
                         render.LastError().c_str());
            return 1;
        }
    }

    LeaderboardClient::Current().SetSettings(LeaderboardSettingsOf(o));
    content::RegisterGameScenes(eng);
    eng.RegisterScene("Render Test", engine::BuildRenderTestScene);
    const std::string first = o.scene.empty() ? content::kFirstScene : o.scene;
    if (!eng.SceneExists(first)) {
        std::fprintf(stderr, "mzfootball: there is no scene named \"%s\"\n", first.c_str());
        return 2;
    }
    eng.LoadSceneNow(first);

    std::unique_ptr<AutoplayBot> bot;
    if (o.autoplay) {
        bot = std::make_unique<AutoplayBot>(o.seed.value_or(20261223u), o.levels);
        eng.AddInputSource(bot.get());
    }

    if (Screenshot(o)) {
        eng.Run(o.screenshotAt > 0 ? o.screenshotAt : eng.Config().virtualFrameTime);
        const bool saved = eng.GetSystem<engine::RenderSystem>().SaveScreenshot(o.screenshotPath);
        if (bot) eng.RemoveInputSource(bot.get());
        const bool traced = CloseTrace(o);
        if (!saved) {
            std::fprintf(stderr, "mzfootball: could not write the screenshot %s\n",
                         o.screenshotPath.c_str());
            return 1;
        }
        return traced ? 0 : 1;
    }

    // How long the player waits for the first screen: the trace's first "FirstFrame" line.
    eng.Step();
    engine::Trace::Write(
        "FirstFrame",
        {{"sinceLaunch",
          std::chrono::duration<double>(std::chrono::steady_clock::now() - launched).count()}});
    eng.Run(o.seconds);
    // Requests still on their way (the last won level's upload) get a moment to arrive.
    if (auto* web = eng.FindSystem<engine::WebClient>()) web->Drain(std::chrono::seconds(3));
    if (bot) eng.RemoveInputSource(bot.get());
    if (!CloseTrace(o)) return 1;
    if (bot && o.levels > 0 && bot->FinishedLevels() < o.levels) {
        std::fprintf(stderr, "mzfootball: the bot finished %d of %d levels before the run ended\n",
                     bot->FinishedLevels(), o.levels);
        return 1;
    }
    return 0;
}

}  // namespace mz::app
