// The statistics over the log: per level and mode, each line counted once.

#include "analytics/analytics_summary.h"
#include "analytics/analytics_record.h"

#include <gtest/gtest.h>

namespace {

AnalyticsRecord R(const char* run, std::uint64_t seq, const char* report, int level,
                  const char* mode = "TicTacToe") {
    return {run, seq, "t", report, level, mode};
}

TEST(AnalyticsSummaryTest, CountsPerLevelAndModeAndAStartWithoutAnOutcomeAsAQuit) {
    AnalyticsLogContents log;
    log.skippedLines = 2;
    log.records = {
        R("a", 1, "LevelStart", 1),
        R("a", 2, "GameplayStart", 1),
        R("a", 3, "LevelComplete", 1),
        R("a", 4, "LevelStart", 2),
        R("a", 5, "GameplayStart", 2),
        R("a", 6, "LevelFailed", 2),
        R("a", 7, "LevelRestart", 2),
        R("a", 8, "LevelStart", 2),
        R("a", 9, "GameplayStart", 2),  // left: a quit
        R("a", 9, "GameplayStart", 2),  // a repeat of a line already counted
        R("a", 10, "LevelStart", 2),
        R("a", 11, "GameplayStart", 2),
        R("a", 12, "LevelDraw", 2),
        R("b", 1, "LevelStart", 2, "Merger"),
        R("b", 2, "LevelComplete", 2, "Merger"),
        R("b", 3, "SomethingNewer", 2, "Merger"),
    };
    const AnalyticsSummary s = AnalyticsSummary::Of(log);
    EXPECT_EQ(s.runs, 2);
    EXPECT_EQ(s.reports, 15);
    EXPECT_EQ(s.skippedLines, 2);
    ASSERT_EQ(s.levels.size(), 3u);

    struct Expected {
        int level;
        const char* mode;
        int started, gameplay, completed, failed, draws, quits, restarts;
        double rate;
    };
    const Expected expected[] = {
        {1, "TicTacToe", 1, 1, 1, 0, 0, 0, 0, 1.0},
        {2, "Merger", 1, 0, 1, 0, 0, 0, 0, 1.0},
        {2, "TicTacToe", 3, 3, 0, 1, 1, 1, 1, 0.0},
    };
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& row = s.levels[i];
        const auto& e = expected[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(row.level, e.level);
        EXPECT_EQ(row.mode, e.mode);
        EXPECT_EQ(row.started, e.started);
        EXPECT_EQ(row.gameplay, e.gameplay);
        EXPECT_EQ(row.completed, e.completed);
        EXPECT_EQ(row.failed, e.failed);
        EXPECT_EQ(row.draws, e.draws);
        EXPECT_EQ(row.Quits(), e.quits);
        EXPECT_EQ(row.restarts, e.restarts);
        EXPECT_DOUBLE_EQ(row.CompletionRate(), e.rate);
    }
}

}  // namespace
