#include "mzfootball/app.h"

#include <CLI/CLI.hpp>

#include <fmt/format.h>

#include <cmath>
#include <cstdio>
#include <limits>

#include "mzfootball/game_run.h"
#include "mzfootball/leaderboard_command.h"
#include "mzfootball/merge_level_run.h"
#include "mzfootball/options.h"
#include "mzfootball/progress_command.h"
#include "mzfootball/settings.h"
#include "mzfootball/stats_command.h"
#include "mzfootball/tictactoe_level_run.h"
#include "platform/net/web_client.h"

namespace mz::app {

namespace {

// Longest run of the game's clock a command line may ask for (about eleven and a half days).
constexpr double kMaxSeconds = 1e6;
// Latest moment of a screenshot: an hour into the run.
constexpr double kMaxScreenshotAt = 3600;

// A finite number from `low` (excluded when `aboveLow`) to `high`, bounds named in plain digits.
CLI::Validator Within(double low, double high, bool aboveLow) {
    const std::string range =
        fmt::format("{} {} and at most {}", aboveLow ? "above" : "at least", low, high);
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            double value = 0;
            if (!CLI::detail::lexical_cast(text, value) || !std::isfinite(value))
                return "Value " + text + " is not a finite number";
            if (value < low || value > high || (aboveLow && value <= low))
                return "Value " + text + " must be " + range;
            return {};
        },
        "NUMBER " + range);
}

}  // namespace

int Main(int argc, char** argv) {
    CLI::App cli{"Mz Football: football tic-tac-toe and merge-and-fight.", "mzfootball"};
    cli.set_version_flag("--version", std::string("mzfootball ") + MZ_VERSION);
    Options o;
    cli.add_flag("--headless", o.headless,
                 "Run without a window, renderer or audio device, on the virtual clock");
    cli.add_flag("--autoplay", o.autoplay, "Let the bot play through the pointer, like a person");
    cli.add_option("--seconds", o.seconds, "Stop after this many seconds of the run's clock")
        ->check(Within(0, kMaxSeconds, true));
    cli.add_option("--levels", o.levels, "With --autoplay: stop after this many finished levels")
        ->check(Within(1, std::numeric_limits<int>::max(), false));
    cli.add_option("--level", o.level, "Start at this level (it becomes the stored current level)")
        ->check(Within(1, std::numeric_limits<int>::max(), false));
    cli.add_option("--store", o.storePath, "Store file (default: the user's data directory)");
    cli.add_option(
        "--scene", o.scene,
        "Start in this scene instead of the splash (\"Render Test\" shows the engine's test scene)");
    cli.add_flag("--fresh", o.fresh, "Use a throw-away store");
    cli.add_option("--seed", o.seed, "Seed of the random generator");
    cli.add_option("--trace", o.tracePath,
                   "Write one JSON line per event and scene switch to FILE");
    auto* shot = cli.add_option("--screenshot", o.screenshotPath,
                                "Render offscreen and write a PNG to FILE");
    cli.add_option("--screenshot-at", o.screenshotAt,
                   "Seconds into the run for --screenshot (default 7: the home screen)")
        ->check(Within(0, kMaxScreenshotAt, false))
        ->needs(shot);
    cli.add_option("--analytics-dir", o.analyticsDir,
                   "Folder of the analytics log (default: the store's folder; none with --fresh)");
    cli.add_option("--time-fight", o.timeFight,
                   "Time this many frames of a 24-fighter fight on a merge level and print the "
                   "frame time, the median of five parts (no game is played)")
        ->check(Within(1, 1e6, false));
    cli.add_option("--time-match", o.timeMatch,
                   "Time this many frames of a running tic-tac-toe match and print the frame time, "
                   "the median of five parts (no game is played)")
        ->check(Within(1, 1e6, false));
    cli.add_flag("--dev", o.dev, "Write development log lines");
    cli.add_flag("--offline", o.offline, "Act as if no network were reachable");
    cli.add_option("--leaderboard", o.leaderboard,
                   "Leaderboard service address (https://HOST[:PORT])");
    cli.add_option("--leaderboard-key", o.leaderboardKey, "Public key of the leaderboard board");
    cli.add_option("--leaderboard-ca", o.leaderboardCa,
                   "CA certificate file of a self-hosted leaderboard service");
    cli.add_option(
        "--analytics-collector", o.analyticsCollector,
        "Send the analytics log to this address (https://HOST[:PORT]/PATH; never with --offline)");
    cli.add_option("--analytics-collector-ca", o.analyticsCollectorCa,
                   "CA certificate file of a self-hosted analytics collector");

    ProgressCommand progress;
    auto* sub = cli.add_subcommand("progress", "Show or reset the stored progress");
    sub->require_subcommand(1);
    auto* show = sub->add_subcommand("show", "Print the stored progress");
    show->add_flag("--json", progress.json, "As one JSON object");
    auto* reset = sub->add_subcommand("reset", "Empty the store");
    reset->add_option("--store", progress.storePath,
                      "Store file (default: the user's data directory)");
    sub->add_option("--store", progress.storePath,
                    "Store file (default: the user's data directory)");
    show->add_option("--store", progress.storePath,
                     "Store file (default: the user's data directory)");

    StatsCommand stats;
    auto* statsSub =
        cli.add_subcommand("stats", "Print what the analytics log says about the levels played");
    statsSub->add_flag("--json", stats.json, "As one JSON object");
    statsSub->add_option("--store", stats.storePath, "Read the log beside this store file");
    statsSub->add_option("--analytics-dir", stats.analyticsDir, "Read the log in this folder");
    LeaderboardCommand board;
    auto* lb = cli.add_subcommand("leaderboard", "Development commands for the leaderboard");
    lb->require_subcommand(1);
    lb->fallthrough();
    auto* seed =
        lb->add_subcommand("seed", "Upload the 97 bot players, each scoring MIN to MAX wins");
    seed->fallthrough();
    seed->add_option("MIN", board.minScore, "Lowest score")
        ->required()
        ->check(CLI::NonNegativeNumber);
    seed->add_option("MAX", board.maxScore, "Highest score")
        ->required()
        ->check(CLI::NonNegativeNumber);

    try {
        cli.parse(argc, argv);
    } catch (const CLI::Success& e) {  // --help, --version
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "mzfootball: %s (see --help)\n", e.what());
        return 2;
    }

    if (sub->parsed()) {
        if (progress.storePath.empty()) progress.storePath = o.storePath;
        if (show->parsed()) return progress.Show();
        return progress.Reset();
    }
    if (statsSub->parsed()) {
        if (stats.storePath.empty()) stats.storePath = o.storePath;
        if (stats.analyticsDir.empty()) stats.analyticsDir = o.analyticsDir;
        return stats.Run();
    }
    if (lb->parsed()) {
        board.storePath = o.storePath;
        return board.Seed(LeaderboardSettingsOf(o));
    }
    if (o.analyticsCollector && !o.analyticsCollector->empty()) {
        if (const std::string why = engine::WebClient::RefusalOf(*o.analyticsCollector);
            !why.empty()) {
            std::fprintf(stderr, "mzfootball: --analytics-collector %s: %s (see --help)\n",
                         o.analyticsCollector->c_str(), why.c_str());
            return 2;
        }
    }
    if (o.timeFight > 0) return TimeFightFrames(o.timeFight);
    if (o.timeMatch > 0) return TimeMatchFrames(o.timeMatch);
    if (o.levels > 0 && !o.autoplay) {
        std::fprintf(stderr, "mzfootball: --levels needs --autoplay (see --help)\n");
        return 2;
    }
    if (o.fresh && !o.storePath.empty()) {
        std::fprintf(stderr, "mzfootball: --fresh and --store exclude each other (see --help)\n");
        return 2;
    }
    return RunGame(o);
}

}  // namespace mz::app
