#include "mzfootball/settings.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/core/environment.h"
#include "platform/json/json.h"

namespace mz::app {

std::filesystem::path SettingsPath() {
    const std::string xdg = engine::EnvironmentValue("XDG_CONFIG_HOME");
    std::filesystem::path base;
    if (!xdg.empty()) {
        base = xdg;
    } else {
        const std::string home = engine::EnvironmentValue("HOME");
        base = std::filesystem::path(home.empty() ? "." : home) / ".config";
    }
    return base / "mzfootball" / "settings.json";
}

Settings ReadSettings(const std::filesystem::path& path, std::string* error) {
    Settings settings;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return settings;
    std::ifstream in(path);
    if (!in) {
        if (error) *error = "cannot read " + path.string();
        return settings;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string why;
    const auto json = engine::ParseJson(text, &why);
    if (!json || !json->is_object()) {
        if (error)
            *error = path.string() + " is not a JSON object" + (why.empty() ? "" : ": " + why);
        return settings;
    }
    auto text_of = [&](const char* key) -> std::optional<std::string> {
        const auto it = json->find(key);
        if (it == json->end() || !it->is_string()) return std::nullopt;
        return it->get<std::string>();
    };
    settings.leaderboard = text_of("leaderboard");
    settings.leaderboardKey = text_of("leaderboard-key");
    settings.leaderboardCa = text_of("leaderboard-ca");
    settings.analyticsCollector = text_of("analytics-collector");
    settings.analyticsCollectorCa = text_of("analytics-collector-ca");
    for (std::optional<std::string>* ca : {&settings.leaderboardCa, &settings.analyticsCollectorCa})
        if (*ca && !(*ca)->empty() && std::filesystem::path(**ca).is_relative())
            *ca = (path.parent_path() / **ca).string();
    return settings;
}

LeaderboardSettings LeaderboardSettingsOf(const Options& o) {
    std::string error;
    const Settings file = ReadSettings(SettingsPath(), &error);
    if (!error.empty()) std::fprintf(stderr, "mzfootball: settings ignored: %s\n", error.c_str());
    LeaderboardSettings s;
    s.url = o.leaderboard.value_or(file.leaderboard.value_or(""));
    s.publicKey = o.leaderboardKey.value_or(file.leaderboardKey.value_or(""));
    s.caFile = o.leaderboardCa.value_or(file.leaderboardCa.value_or(""));
    return s;
}

engine::AnalyticsUploadSettings AnalyticsUploadSettingsOf(const Options& o) {
    std::string error;
    const Settings file = ReadSettings(SettingsPath(), &error);
    if (!error.empty()) std::fprintf(stderr, "mzfootball: settings ignored: %s\n", error.c_str());
    engine::AnalyticsUploadSettings s;
    s.url = o.analyticsCollector.value_or(file.analyticsCollector.value_or(""));
    s.caFile = o.analyticsCollectorCa.value_or(file.analyticsCollectorCa.value_or(""));
    return s;
}

}  // namespace mz::app
