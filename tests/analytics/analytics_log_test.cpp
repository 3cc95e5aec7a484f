// The analytics log on disk: whole lines, a torn line left by a kill, rotation, and the service's
// buffering of a frame's reports.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "analytics/analytics_record.h"
#include "analytics/level_reports.h"
#include "platform/analytics/analytics_log.h"
#include "platform/core/log.h"

namespace {

namespace fs = std::filesystem;

class AnalyticsLogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("mz_alog_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
               std::to_string(getpid()));
        fs::remove_all(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    static std::string Line(std::uint64_t seq, const char* report = "LevelStart") {
        std::string out;
        AppendAnalyticsLine(out, "run-a", seq, "2026-12-23T10:00:00.000Z", report, 3, "TicTacToe");
        return out;
    }
    void AppendRaw(const fs::path& file, const std::string& bytes) {
        std::ofstream(file, std::ios::binary | std::ios::app) << bytes;
    }
    std::vector<std::uint64_t> Seqs() {
        std::vector<std::uint64_t> out;
        for (const auto& r : ReadAnalyticsLog(dir).records) out.push_back(r.seq);
        return out;
    }

    fs::path dir;
};

TEST_F(AnalyticsLogTest, ALineReadsBackAsItsRecordAndTextIsEscaped) {
    std::string line;
    AppendAnalyticsLine(line, "r\"1", 42, "t", "LevelFailed", -2, "Odd\\mode\n");
    ASSERT_EQ(line.back(), '\n');
    line.pop_back();
    const auto r = ParseAnalyticsLine(line);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->run, "r\"1");
    EXPECT_EQ(r->seq, 42u);
    EXPECT_EQ(r->report, "LevelFailed");
    EXPECT_EQ(r->level, -2);
    EXPECT_EQ(r->mode, "Odd\\mode\n");
    for (const char* bad :
         {"", "{", "[]", "{\"run\":\"a\",\"seq\":1}",
          "{\"run\":\"a\",\"seq\":-1,\"time\":\"t\",\"report\":\"x\",\"level\":1,\"mode\":\"\"}"})
        EXPECT_FALSE(ParseAnalyticsLine(bad)) << bad;
}

TEST_F(AnalyticsLogTest, ATornLastLineIsSkippedAndCountedAndTheNextRunStartsAFreshLine) {
    {
        engine::AnalyticsLog log(dir);
        ASSERT_TRUE(log.Append(Line(1) + Line(2)));
    }
    // A kill in the middle of a write.
    AppendRaw(dir / engine::AnalyticsLog::kFileName, Line(3).substr(0, 30));
    auto read = ReadAnalyticsLog(dir);
    EXPECT_EQ(read.records.size(), 2u);
    EXPECT_EQ(read.skippedLines, 1);

    engine::AnalyticsLog again(dir);
    ASSERT_TRUE(again.Append(Line(4)));
    read = ReadAnalyticsLog(dir);
    EXPECT_EQ(Seqs(), (std::vector<std::uint64_t>{1, 2, 4}));
    EXPECT_EQ(read.skippedLines, 1);
    // A missing folder is an empty log, not a failure.
    EXPECT_EQ(ReadAnalyticsLog(dir / "none").records.size(), 0u);
}

TEST_F(AnalyticsLogTest, RotationKeepsTheNewestFilesWithinTheLimit) {
    // Lines of one size: three to a file.
    const std::size_t lineSize = Line(101).size();
    engine::AnalyticsLog log(dir, {.maxFileBytes = 3 * lineSize, .keepFiles = 3});
    for (std::uint64_t seq = 101; seq <= 120; ++seq) ASSERT_TRUE(log.Append(Line(seq)));

    const auto files = engine::AnalyticsLog::Files(dir);
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files.back().filename(), engine::AnalyticsLog::kFileName);
    for (const auto& f : files) EXPECT_LE(fs::file_size(f), 3 * lineSize) << f;
    // Oldest file first, lines in order, the oldest lines gone.
    EXPECT_EQ(Seqs(), (std::vector<std::uint64_t>{113, 114, 115, 116, 117, 118, 119, 120}));
}

TEST(AnalyticsServiceTest, ReportsReachTheLogInOrderWithTheLevelLastStarted) {
    const fs::path dir =
        fs::temp_directory_path() / ("mz_alog_service_" + std::to_string(getpid()));
    fs::remove_all(dir);
    {
        MzLevelReports service;
        service.GameplayStarted();  // before the log is open: counted only
        service.OpenLog(dir);
        service.LevelStarted(5, "Merger");
        service.GameplayStarted();
        service.LevelRestarted();
        service.Flush();
        EXPECT_EQ(service.Unwritten(), 0u);

        const auto read = ReadAnalyticsLog(dir);
        ASSERT_EQ(read.records.size(), 3u);
        const char* reports[] = {"LevelStart", "GameplayStart", "LevelRestart"};
        for (std::size_t i = 0; i < 3; ++i) {
            const auto& r = read.records[i];
            EXPECT_EQ(r.report, reports[i]);
            EXPECT_EQ(r.seq, i + 2);
            EXPECT_EQ(r.run, service.RunId());
            // The level started last names the level of the reports that follow.
            EXPECT_EQ(r.level, 5);
            EXPECT_EQ(r.mode, "Merger");
            EXPECT_EQ(r.time.size(), 24u) << r.time;
        }
        EXPECT_EQ(service.RunId().size(), 32u);
        EXPECT_NE(service.RunId(), MzLevelReports().RunId());
        service.LevelFailed();
    }
    // Shutting down writes what is left.
    EXPECT_EQ(ReadAnalyticsLog(dir).records.size(), 4u);
    fs::remove_all(dir);
}

TEST(AnalyticsServiceTest, ALogThatCannotBeWrittenSaysSoAndKeepsTheLines) {
    const fs::path blocker =
        fs::temp_directory_path() / ("mz_alog_blocker_" + std::to_string(getpid()));
    fs::remove_all(blocker);
    std::ofstream(blocker) << "a file where the folder should be";
    engine::LogCapture capture;
    {
        MzLevelReports service;
        service.OpenLog(blocker / "analytics");
        service.LevelStarted(1, "TicTacToe");
        service.Flush();
        EXPECT_GT(service.Unwritten(), 0u);
    }
    EXPECT_TRUE(capture.ContainsError("Analytics: cannot open the log"));
    EXPECT_TRUE(capture.ContainsError("Analytics: reports are kept in memory"));
    fs::remove_all(blocker);
}

}  // namespace
