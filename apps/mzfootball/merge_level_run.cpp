#include "mzfootball/merge_level_run.h"

#include <algorithm>
#include <cstdio>

#include "content/level_shell.h"
#include "content/level_table.h"
#include "flow/game_manager.h"
#include "framework/events/merger_specific_events.h"
#include "modes/merger/fight/merger_fighter.h"
#include "mzfootball/autoplay_bot.h"
#include "mzfootball/frame_timing.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/random/random.h"
#include "platform/store/persistent_store.h"
#include "toolkit/spawn/spawnable_object.h"

namespace mz::app {

MergeLevelRun::MergeLevelRun(std::vector<content::EnemyUnit> enemy, bool bot) {
    _setup.sport = content::SportKit::Football;
    _setup.enemy = std::move(enemy);
    engine::Log::SetEnabled(false);
    if (bot) {
        _bot = std::make_unique<AutoplayBot>(7u, 0);
        _bot->onResult = [](const std::string&) {};
        _engine.AddInputSource(_bot.get());
    }
    _engine.RegisterScene("Level 1", [this](engine::Scene& scene) {
        static const content::LevelEntry entry{.scene = 1, .mode = content::LevelMode::Merger};
        content::LevelShellOptions options;
        content::ConfigureMergerShell(options, _setup);
        content::LevelShell shell = content::BuildLevelShell(scene, entry, options);
        content::BuildMergerLevel(shell, _setup);
    });
}

MergeLevelRun::~MergeLevelRun() {
    if (_bot) _engine.RemoveInputSource(_bot.get());
}

void MergeLevelRun::Load(int points, const std::string& board) {
    engine::PersistentStore::Use(engine::Store::InMemory());
    MzGameManager::SetPoints(points);
    // A returning player: no profile panel over the home screen.
    engine::PersistentStore::Get().SetString("MzUserData",
                                             R"({"Name":"Mia","Gender":2,"TimeCreated":1})");
    if (!board.empty()) engine::PersistentStore::Get().SetString("Player 1", board);
    // Every run starts on the level's home screen.
    MzLevelManager::ResetHomeScreenShown();
    _engine.LoadSceneNow("Level 1");
    _level = MzLevelManager::Instance();
}

void MergeLevelRun::StartFight(int perUnit) {
    while (State() != MzLevelState::Load) Step();
    MzLevelManager::Instance()->StartLevel();
    Step();
    MzGameSpecificEvents::MzMergerSpecificEvents::Trigger(
        MzMergerConstants::Enums::MergerSpecificEvents::Fight);
    static const glm::vec3 kBeside[] = {{-1.1f, 0, 0}, {1.1f, 0, 0}, {0, 0, 1.1f}, {0, 0, -1.1f}};
    for (MzSpawnableObject* unit : engine::FindAllActive<MzSpawnableObject>())
        for (int k = 1; k < perUnit; ++k) {
            const engine::Transform* at = unit->spawnAt.Get();
            if (!at) at = &unit->GetTransform();
            const int ring = 1 + (k - 1) / 4;  // four places around the unit, then further out
            unit->Spawn(at->Position() + kBeside[(k - 1) % 4] * static_cast<float>(ring),
                        at->Rotation(), nullptr, 0);
        }
    for (int i = 0; i < 120; ++i) Step();
}

std::string FullBoard(int level, int tiles) {
    std::string items;
    for (int tile = 0; tile < tiles; ++tile) {
        if (tile) items += ',';
        items += "{\"id\":{\"id\":" + std::to_string(tile) +
                 "},\"baseId\":{\"baseId\":1,\"baseType\":0},\"isEmpty\":false,"
                 "\"mergeableObjectId\":{\"id\":" +
                 std::to_string(level) + ",\"sportsType\":10}}";
    }
    return "{\"items\":[" + items + "]}";
}

int TimeFightFrames(int frames) {
    // As bench_merger's FightFrame24: twelve level 3 units a side, three seconds of the fight at
    // a time (it starts again, untimed, before anyone falls).
    engine::Random::Seed(2);
    std::vector<content::EnemyUnit> enemy;
    enemy.reserve(12);
    for (int tile = 0; tile < 12; ++tile) enemy.push_back({tile, 3});
    MergeLevelRun level(std::move(enemy), false);
    const auto start = [&] {
        level.Load(0, FullBoard(3));
        level.StartFight(1);
    };
    start();
    const std::size_t fighters = MzMergerFighter::All().size();
    if (fighters == 0) {
        engine::Log::SetEnabled(true);
        engine::Log::Error("No fight started on the merge level: nothing to time");
        return 1;
    }
    int fightFrames = 0;
    const FrameTiming timing = TimeFrames(frames, {.step =
                                                       [&] {
                                                           level.Step();
                                                           ++fightFrames;
                                                       },
                                                   .holds = [&] { return fightFrames < 180; },
                                                   .restart =
                                                       [&] {
                                                           start();
                                                           fightFrames = 0;
                                                       }});
    std::printf("fight frame: %zu fighters, %.1f us a frame over %d frames (median of %d parts)\n",
                fighters, timing.medianUs, timing.frames, timing.parts);
    std::fflush(stdout);
    return 0;
}

}  // namespace mz::app
