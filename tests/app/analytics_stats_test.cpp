// The bot plays several levels headless; `mzfootball stats` then counts, per level, what the bot's
// result lines say happened, as a table and as JSON.

#include <gtest/gtest.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string RunExe(const std::string& args, int& status) {
    const std::string cmd = std::string(MZ_EXE) + " " + args + " 2>/dev/null";
    std::string out;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return out;
    std::array<char, 4096> buf{};
    while (fgets(buf.data(), buf.size(), pipe)) out += buf.data();
    const int raw = pclose(pipe);
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return out;
}

struct Counts {
    int started = 0, completed = 0, failed = 0, draws = 0;
    bool operator==(const Counts&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Counts& c) {
    return os << c.started << "/" << c.completed << "/" << c.failed << "/" << c.draws;
}

TEST(AnalyticsStatsTest, StatsCountWhatTheBotPlayed) {
    const fs::path dir = fs::temp_directory_path() / ("mz_analytics_stats_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string store = (dir / "store.db").string();
    const std::string trace = (dir / "trace.jsonl").string();

    // With this seed the bot wins, times out, draws and restarts within eight levels.
    int status = -1;
    const std::string played = RunExe("--headless --autoplay --seed 5 --levels 8 --seconds 1500 --store " + store +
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
        if (o == "won") ++c.completed;
        else if (o == "lost" || o == "timed out") ++c.failed;
        else ++c.draws;
        ++results;
    }
    ASSERT_EQ(results, 8);
    int restarts = 0;
    std::ifstream in(trace);
    for (std::string l; std::getline(in, l);)
        if (l.find("\"MzUIButtonEvent\"") != std::string::npos && l.find("Restart") != std::string::npos) ++restarts;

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
        if (std::sscanf(line.c_str(), "%d %31s %d %d %d %d %d %d", &level, mode, &c.started, &played, &c.completed,
                        &c.failed, &c.draws, &restartCount) == 8)
            fromTable[level] = c;
    }
    EXPECT_EQ(fromTable, expected) << table;
    fs::remove_all(dir);
}

}  // namespace
