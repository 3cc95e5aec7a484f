#pragma once
// One level report as the game keeps it in the analytics log: the engine's envelope (run, seq,
// time, report) and the level number and game mode of the level last started,
//
//   {"run":"3f0c...","seq":4,"time":"2026-12-23T16:55:00.123Z","report":"LevelComplete","level":3,"mode":"TicTacToe"}

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct AnalyticsRecord {
    std::string run;
    std::uint64_t seq = 0;
    std::string time;
    std::string report;
    int level = 0;
    std::string mode;
};

// Appends the record's line, newline included.
void AppendAnalyticsLine(std::string& out, std::string_view run, std::uint64_t seq,
                         std::string_view time, std::string_view report, int level,
                         std::string_view mode);
// The report's own members, `"level":3,"mode":"TicTacToe"`, appended to `out`.
void AppendLevelMembers(std::string& out, int level, std::string_view mode);
// A line of the log (without its newline), or none when it is not a whole record.
std::optional<AnalyticsRecord> ParseAnalyticsLine(std::string_view line);

struct AnalyticsLogContents {
    std::vector<AnalyticsRecord> records;  // in file order, oldest file first
    int skippedLines = 0;                  // torn or malformed lines
    int files = 0;
};

// Reads every log file of the folder; a missing folder reads as empty.
AnalyticsLogContents ReadAnalyticsLog(const std::filesystem::path& directory);
