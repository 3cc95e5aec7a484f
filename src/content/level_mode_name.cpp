#include "content/level_mode_name.h"

#include <charconv>

#include "flow/constants.h"
#include "platform/core/scene.h"

namespace content {

std::string_view LevelModeName(LevelMode mode) {
    switch (mode) {
        case LevelMode::Shell:
            return "Shell";
        case LevelMode::TicTacToe:
            return "TicTacToe";
        case LevelMode::Merger:
            return "Merger";
    }
    return "";
}

std::string ActiveLevelModeName() {
    const std::string name = engine::SceneManager::ActiveSceneName();
    const std::string_view prefix = MzConstants::Scenes::LevelPrefix;
    if (!name.starts_with(prefix)) return {};
    int scene = 0;
    const char* first = name.data() + prefix.size();
    const char* last = name.data() + name.size();
    const auto [end, ec] = std::from_chars(first, last, scene);
    // The whole rest of the name must be a number: "12" passes, "12b" stops before the end, and an
    // empty or overflowing one sets ec.
    if (ec != std::errc() || end != last) return {};
    const LevelEntry* entry = FindLevel(scene);
    return entry ? std::string(LevelModeName(entry->mode)) : std::string();
}

}  // namespace content
