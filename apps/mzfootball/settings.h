#pragma once
// The game's settings file: $XDG_CONFIG_HOME/mzfootball/settings.json, else
// ~/.config/mzfootball/settings.json. It holds what the command line may also say, under the
// options' names; the command line wins.
//
//   {"leaderboard": "https://board.example", "leaderboard-key": "7f3a...", "leaderboard-ca": "ca.pem",
//    "analytics-collector": "https://collector.example/v1/reports", "analytics-collector-ca": "ca.pem"}
//
// A relative CA path is taken from the file's directory. A missing file is no settings; a file
// that cannot be read or is not a JSON object is reported on one line and ignored.

#include <filesystem>
#include <optional>
#include <string>

#include "mzfootball/options.h"
#include "platform/analytics/analytics_uploader.h"
#include "social/leaderboard_client.h"

namespace mz::app {

struct Settings {
    std::optional<std::string> leaderboard;
    std::optional<std::string> leaderboardKey;
    std::optional<std::string> leaderboardCa;
    std::optional<std::string> analyticsCollector;
    std::optional<std::string> analyticsCollectorCa;
};

std::filesystem::path SettingsPath();
// Reads the file; `error` (when set) receives why it was ignored.
Settings ReadSettings(const std::filesystem::path& path, std::string* error = nullptr);
// The leaderboard service the run uses: the command line's options over the settings file's.
// Problems with the file are reported on standard error.
LeaderboardSettings LeaderboardSettingsOf(const Options& options);
// Where the run sends its analytics log, alike.
engine::AnalyticsUploadSettings AnalyticsUploadSettingsOf(const Options& options);

}  // namespace mz::app
