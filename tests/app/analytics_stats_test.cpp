// The bot plays several levels headless; `mzfootball stats` then counts, per level, what the bot's
// result lines say happened, as a table and as JSON.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>

#include "analytics/analytics_record.h"
#include "platform/analytics/analytics_log.h"
#include "support/run_shell.h"

namespace {

namespace fs = std::filesystem;

std::string RunExe(const std::string& args, int& status) {
    return mztest::RunShell(std::string(MZ_EXE) + " " + args + " 2>/dev/null", status);
}

struct Counts {
    int started = 0, completed = 0, failed = 0, draws = 0, quits = 0;
    bool operator==(const Counts&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Counts& c) {
    return os << c.started << "/" << c.completed << "/" << c.failed << "/" << c.draws << "/"
              << c.quits;
}

TEST(AnalyticsStatsTest, StatsCountWhatTheBotPlayed) {
    const fs::path dir =
        fs::temp_directory_path() / ("mz_analytics_stats_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string store = (dir / "store.db").string();
    const std::string trace = (dir / "trace.jsonl").string();

    // Eight levels of the seeded bot: wins, and the draws, losses and restarts its luck brings.
    int status = -1;
    const std::string played =
        RunExe("--headless --autoplay --seed 5 --levels 8 --seconds 1500 --store " + store +
                   " --trace " + trace,
               status);
    ASSERT_EQ(status, 0) << played;

    std::map<int, Counts> expected;
    std::istringstream lines(played);
    int results = 0;
    for (std::string line; std::getline(lines, line);) {
        int level = 0;
        char outcome[16] = {};
        ASSERT_EQ(std::sscanf(line.c_str(), "level %d: %15[a-z ],", &level, outcome), 2) << line;
        Counts& c = expected[level];
        ++c.started;
        const std::string o = outcome;
        if (o == "won")
            ++c.completed;
        else if (o == "lost" || o == "timed out")
            ++c.failed;
        else if (o == "draw")
            ++c.draws;
        else
            ADD_FAILURE() << line;
        ++results;
    }
    ASSERT_EQ(results, 8);
    int restarts = 0;
    std::ifstream in(trace);
    for (std::string l; std::getline(in, l);)
        if (l.find("\"MzUIButtonEvent\"") != std::string::npos &&
            l.find("Restart") != std::string::npos)
            ++restarts;

    // A line torn by a kill is skipped, not fatal.
    std::ofstream(dir / "analytics.jsonl", std::ios::app) << "{\"run\":\"x\",\"seq\":";

    const std::string json = RunExe("stats --json --store " + store, status);
    ASSERT_EQ(status, 0) << json;
    const auto j = nlohmann::json::parse(json);
    EXPECT_EQ(j["runs"], 1);
    EXPECT_EQ(j["skipped_lines"], 1);
    std::map<int, Counts> fromJson;
    int jsonRestarts = 0;
    for (const auto& row : j["levels"]) {
        EXPECT_FALSE(row["mode"].get<std::string>().empty());
        Counts& c = fromJson[row["level"].get<int>()];
        c.started += row["started"].get<int>();
        c.completed += row["completed"].get<int>();
        c.failed += row["failed"].get<int>();
        c.draws += row["draws"].get<int>();
        c.quits += row["quits"].get<int>();
        jsonRestarts += row["restarts"].get<int>();
        EXPECT_EQ(row["gameplay_started"], row["started"]);
    }
    EXPECT_EQ(fromJson, expected);
    EXPECT_EQ(jsonRestarts, restarts);

    // The table says the same, one row per level.
    const std::string table = RunExe("stats --store " + store, status);
    ASSERT_EQ(status, 0) << table;
    EXPECT_NE(table.find("Runs: 1, reports: "), std::string::npos) << table;
    EXPECT_NE(table.find("skipped lines: 1"), std::string::npos) << table;
    std::map<int, Counts> fromTable;
    std::istringstream rows(table);
    for (std::string line; std::getline(rows, line);) {
        int level = 0, played = 0, restartCount = 0;
        char mode[32] = {};
        Counts c;
        if (std::sscanf(line.c_str(), "%d %31s %d %d %d %d %d %d %d", &level, mode, &c.started,
                        &played, &c.completed, &c.failed, &c.draws, &c.quits, &restartCount) == 9)
            fromTable[level] = c;
    }
    EXPECT_EQ(fromTable, expected) << table;
    fs::remove_all(dir);
}

TEST(AnalyticsStatsTest, AKilledRunLosesAtMostTheLineBeingWritten) {
    const fs::path dir =
        fs::temp_directory_path() / ("mz_analytics_kill_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path log = dir / "analytics.jsonl";
    const std::string store = (dir / "store.db").string();

    const pid_t game = fork();
    ASSERT_GE(game, 0);
    if (game == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execl(MZ_EXE, MZ_EXE, "--headless", "--autoplay", "--levels", "40", "--seconds", "6000",
                "--store", store.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // Kill it as soon as a few reports are in, in the middle of whatever it is doing.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    const auto logged = [&] {
        std::error_code ec;
        const auto size = fs::file_size(log, ec);
        return !ec && size >= 600;
    };
    while (std::chrono::steady_clock::now() < until && !logged())
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    ::kill(game, SIGKILL);
    int raw = 0;
    ::waitpid(game, &raw, 0);

    // Every line the killed run left is whole but perhaps the last, and none is missing before it.
    const auto read = ReadAnalyticsLog(dir);
    ASSERT_FALSE(read.records.empty());
    EXPECT_LE(read.skippedLines, 1);
    for (std::size_t i = 0; i < read.records.size(); ++i) EXPECT_EQ(read.records[i].seq, i + 1);

    // The next run goes on in the same log; stats count both runs.
    int status = -1;
    RunExe("--headless --autoplay --levels 1 --seconds 600 --store " + store, status);
    ASSERT_EQ(status, 0);
    const auto j = nlohmann::json::parse(RunExe("stats --json --store " + store, status));
    ASSERT_EQ(status, 0);
    EXPECT_EQ(j["runs"], 2);
    EXPECT_EQ(j["skipped_lines"], read.skippedLines);
    // The second run's lines stand apart from the torn one: level start, play start, perhaps an outcome.
    const auto after = ReadAnalyticsLog(dir);
    EXPECT_EQ(j["reports"], after.records.size());
    EXPECT_GE(after.records.size(), read.records.size() + 2);
    fs::remove_all(dir);
}

}  // namespace
