#include "analytics/analytics_summary.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

int AnalyticsLevelRow::Quits() const {
    return std::max(0, started - completed - failed - draws);
}

double AnalyticsLevelRow::CompletionRate() const {
    return started > 0 ? static_cast<double>(completed) / started : 0.0;
}

AnalyticsSummary AnalyticsSummary::Of(const AnalyticsLogContents& log) {
    AnalyticsSummary out;
    out.skippedLines = log.skippedLines;
    std::map<std::pair<int, std::string>, AnalyticsLevelRow> rows;
    std::set<std::pair<std::string, std::uint64_t>> seen;
    std::set<std::string> runs;
    for (const AnalyticsRecord& r : log.records) {
        if (!seen.emplace(r.run, r.seq).second) continue;
        ++out.reports;
        runs.insert(r.run);
        int AnalyticsLevelRow::*count = nullptr;
        if (r.report == "LevelStart")
            count = &AnalyticsLevelRow::started;
        else if (r.report == "GameplayStart")
            count = &AnalyticsLevelRow::gameplay;
        else if (r.report == "LevelComplete")
            count = &AnalyticsLevelRow::completed;
        else if (r.report == "LevelFailed")
            count = &AnalyticsLevelRow::failed;
        else if (r.report == "LevelDraw")
            count = &AnalyticsLevelRow::draws;
        else if (r.report == "LevelRestart")
            count = &AnalyticsLevelRow::restarts;
        if (!count) continue;  // a report of a later version of the game
        AnalyticsLevelRow& row = rows[{r.level, r.mode}];
        row.level = r.level;
        row.mode = r.mode;
        ++(row.*count);
    }
    out.runs = static_cast<int>(runs.size());
    for (auto& [key, row] : rows) out.levels.push_back(std::move(row));
    return out;
}
