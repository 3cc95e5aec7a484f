#pragma once
// What the command line asked for.

#include <optional>
#include <string>

namespace mz::app {

struct Options {
    bool headless = false;
    bool autoplay = false;
    bool fresh = false;
    bool dev = false;
    bool offline = false;
    double seconds = 0;        // 0: until the window closes (or the bot is done)
    int levels = 0;            // with --autoplay: finished levels before exiting
    std::optional<int> level;  // start at this level scene
    std::optional<unsigned> seed;
    std::string storePath;
    std::string analyticsDir;  // the analytics log's folder (default: beside the store)
    std::string scene;         // start here instead of the boot scene
    std::string tracePath;
    std::string screenshotPath;
    double screenshotAt = 7.0;  // the first level's home screen, faded in
    int timeFight = 0;          // frames of a 24-fighter fight to time instead of a game (0: none)
    int timeMatch = 0;          // frames of a tic-tac-toe match to time instead of a game (0: none)
    // The leaderboard service; unset ones come from the settings file.
    std::optional<std::string> leaderboard;
    std::optional<std::string> leaderboardKey;
    std::optional<std::string> leaderboardCa;
    // Where the analytics log is sent (none: nowhere); unset ones come from the settings file.
    std::optional<std::string> analyticsCollector;
    std::optional<std::string> analyticsCollectorCa;
};

}  // namespace mz::app
