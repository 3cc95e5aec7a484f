#include "mzfootball/game_run.h"

#include <cstdio>
#include <filesystem>

#include "content/game_content.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/trace.h"
#include "platform/device/network.h"
#include "platform/random/random.h"
#include "platform/store/persistent_store.h"

namespace mz::app {

namespace {

engine::Store OpenStore(const Options& o) {
    if (o.fresh) return engine::Store::InMemory();
    return engine::Store::OpenFile(o.storePath.empty() ? engine::Store::DefaultPath()
                                                       : std::filesystem::path(o.storePath));
}

}  // namespace

int RunGame(const Options& o) {
    engine::Log::SetDevelopment(o.dev);
    engine::Network::ForceOffline(o.offline);
    engine::EngineConfig config;
    config.headless = o.headless;
    config.clock = o.headless ? engine::ClockKind::Virtual : engine::ClockKind::Real;
    engine::Engine eng(config);

    if (!o.tracePath.empty() && !engine::Trace::Open(o.tracePath)) return 1;
    if (o.seed) engine::Random::Seed(*o.seed);
    engine::PersistentStore::Use(OpenStore(o));

    content::RegisterGameScenes(eng);
    eng.LoadSceneNow(content::kFirstScene);
    eng.Run(o.seconds);

    engine::Trace::Close();
    return 0;
}

}  // namespace mz::app
