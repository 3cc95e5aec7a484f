#include "content/level_table.h"

#include "flow/constants.h"

namespace content {

const std::vector<LevelEntry>& LevelTable() {
    static const std::vector<LevelEntry> table = [] {
        std::vector<LevelEntry> levels;
        levels.push_back({1, LevelMode::Shell, 0, nullptr, nullptr});
        return levels;
    }();
    return table;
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
