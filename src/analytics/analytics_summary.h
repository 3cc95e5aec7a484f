#pragma once
// What the analytics log says about the levels: per level number and game mode, how often a level
// was started, played, completed, failed, drawn, left without an outcome (quit) and restarted.

#include <cstdint>
#include <string>
#include <vector>

#include "analytics/analytics_record.h"

struct AnalyticsLevelRow {
    int level = 0;
    std::string mode;
    int started = 0;
    int gameplay = 0;
    int completed = 0;
    int failed = 0;
    int draws = 0;
    int restarts = 0;

    // Starts that reached no outcome: the player went home, restarted or closed the game.
    int Quits() const;
    // Completed levels per started level, 0..1 (0 when none started).
    double CompletionRate() const;
};

struct AnalyticsSummary {
    std::vector<AnalyticsLevelRow> levels;  // by level number, then mode
    int runs = 0;
    int reports = 0;  // distinct lines counted
    int skippedLines = 0;

    // Counts each line once, by its run id and sequence number.
    static AnalyticsSummary Of(const AnalyticsLogContents& log);
};
