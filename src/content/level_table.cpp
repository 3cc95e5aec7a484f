#include "content/level_table.h"

#include <algorithm>

#include "flow/constants.h"
#include "platform/core/log.h"

namespace content {

namespace {

std::vector<LevelEntry>& Table() {
    static std::vector<LevelEntry> table;
    return table;
}

}  // namespace

void RegisterLevels(std::vector<LevelEntry> entries) {
    std::vector<LevelEntry>& table = Table();
    for (LevelEntry& entry : entries) {
        if (FindLevel(entry.scene)) {
            engine::Log::Error("Level {} is registered twice; the first entry stays", entry.scene);
            continue;
        }
        table.push_back(std::move(entry));
    }
    std::sort(table.begin(), table.end(),
              [](const LevelEntry& a, const LevelEntry& b) { return a.scene < b.scene; });
}

const std::vector<LevelEntry>& LevelTable() {
    return Table();
}

int ReplayFromLevel() {
    // After the last level the game replays random earlier ones of both modes, from the first
    // level after the merge tutorial: the tutorial expects an empty board and the first level
    // shows the tic-tac-toe hint.
    return 4;
}

int LastLevel() {
    return static_cast<int>(LevelTable().size());
}

const LevelEntry* FindLevel(int scene) {
    for (const LevelEntry& entry : LevelTable())
        if (entry.scene == scene) return &entry;
    return nullptr;
}

std::string LevelSceneName(int scene) {
    return std::string(MzConstants::Scenes::LevelPrefix) + std::to_string(scene);
}

}  // namespace content
