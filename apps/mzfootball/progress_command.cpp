#include "mzfootball/progress_command.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cstdio>

#include "platform/core/engine.h"
#include "platform/store/store.h"

namespace mz::app {

namespace {

struct ProgressKey {
    const char* key;
    int absent;
};
// The player's progress and the values a fresh install reads.
constexpr ProgressKey kProgress[] = {
    {"MzLevel", 1}, {"MzLevelNumber", 1}, {"MzPoints", 0}, {"MzPlayerWinCount", 0}};

std::string Requested(const std::string& path) {
    return path.empty() ? engine::Store::DefaultPath().string() : path;
}

engine::Store Open(const std::string& path) {
    return engine::Store::OpenFile(Requested(path));
}

}  // namespace

int ProgressCommand::Show() const {
    engine::Engine eng;  // the store logs through the engine's log
    engine::Store store = Open(storePath);
    if (store.Source().empty()) {
        std::fprintf(stderr, "mzfootball: could not read the store at %s\n",
                     Requested(storePath).c_str());
        return 1;
    }
    nlohmann::ordered_json out;
    for (const auto& p : kProgress) out[p.key] = store.GetInt(p.key, p.absent);
    // Everything else the game keeps (profile, prices, boards), as stored; a damaged value as null.
    for (const std::string& key : store.Keys()) {
        if (out.contains(key)) continue;
        const auto kind = store.KindOf(key);
        if (!kind) {
            out[key] = nullptr;
            continue;
        }
        switch (*kind) {
            case engine::StoreKind::Int:
                out[key] = store.GetInt(key);
                break;
            case engine::StoreKind::Float:
                out[key] = store.GetFloat(key);
                break;
            case engine::StoreKind::String:
                out[key] = store.GetString(key);
                break;
        }
    }
    if (json) {
        // Stored bytes need not be UTF-8: those that are not print as U+FFFD.
        std::puts(
            out.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace).c_str());
        return 0;
    }
    std::printf("Store: %s\n", store.Path().string().c_str());
    for (auto& [key, value] : out.items())
        std::printf("  %-28s %s\n", key.c_str(),
                    value.is_string() ? value.get<std::string>().c_str() : value.dump().c_str());
    return 0;
}

int ProgressCommand::Reset() const {
    engine::Engine eng;
    engine::Store store = Open(storePath);
    // A store that fell back to memory would reset nothing on disk.
    if (store.IsInMemory() || !store.DeleteAll()) {
        std::fprintf(stderr, "mzfootball: could not reset the store at %s\n",
                     Requested(storePath).c_str());
        return 1;
    }
    std::printf("Progress reset (%s)\n", store.Path().string().c_str());
    return 0;
}

}  // namespace mz::app
