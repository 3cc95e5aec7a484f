#include "mzfootball/stats_command.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "analytics/analytics_record.h"
#include "analytics/analytics_summary.h"
#include "platform/analytics/analytics_log.h"

namespace mz::app {

namespace {

// A named folder wins over the store's, and the default comes last. The store path is made
// absolute so that a bare file name still yields its directory instead of an empty path.
std::filesystem::path Folder(const StatsCommand& c) {
    if (!c.analyticsDir.empty()) return c.analyticsDir;
    if (!c.storePath.empty()) return std::filesystem::absolute(c.storePath).parent_path();
    return engine::AnalyticsLog::DefaultDirectory();
}

}  // namespace

int StatsCommand::Run() const {
    const std::filesystem::path folder = Folder(*this);
    std::error_code ec;
    if (!analyticsDir.empty() && !std::filesystem::is_directory(folder, ec)) {
        std::fprintf(stderr, "mzfootball: there is no analytics folder %s\n",
                     folder.string().c_str());
        return 1;
    }
    const AnalyticsSummary s = AnalyticsSummary::Of(ReadAnalyticsLog(folder));

    if (json) {
        nlohmann::ordered_json out;
        out["folder"] = folder.string();
        out["runs"] = s.runs;
        out["reports"] = s.reports;
        out["skipped_lines"] = s.skippedLines;
        out["levels"] = nlohmann::ordered_json::array();
        for (const AnalyticsLevelRow& r : s.levels)
            out["levels"].push_back({{"level", r.level},
                                     {"mode", r.mode},
                                     {"started", r.started},
                                     {"gameplay_started", r.gameplay},
                                     {"completed", r.completed},
                                     {"failed", r.failed},
                                     {"draws", r.draws},
                                     {"quits", r.Quits()},
                                     {"restarts", r.restarts},
                                     {"completion_rate", r.CompletionRate()}});
        std::puts(out.dump().c_str());
        return 0;
    }

    std::printf("Analytics: %s\n", folder.string().c_str());
    std::printf("Runs: %d, reports: %d, skipped lines: %d\n", s.runs, s.reports, s.skippedLines);
    if (s.levels.empty()) {
        std::printf("No levels reported yet.\n");
        return 0;
    }
    std::printf("%5s  %-10s %7s %7s %9s %6s %5s %5s %8s %10s\n", "level", "mode", "started",
                "played", "completed", "failed", "draws", "quit", "restarts", "completion");
    for (const AnalyticsLevelRow& r : s.levels)
        std::printf("%5d  %-10s %7d %7d %9d %6d %5d %5d %8d %9.0f%%\n", r.level,
                    r.mode.empty() ? "-" : r.mode.c_str(), r.started, r.gameplay, r.completed,
                    r.failed, r.draws, r.Quits(), r.restarts, r.CompletionRate() * 100);
    return 0;
}

}  // namespace mz::app
