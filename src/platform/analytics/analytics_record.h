#pragma once
// One report as the analytics log keeps it: one JSON object on one line,
//
//   {"run":"3f0c...","seq":4,"time":"2026-12-23T16:55:00.123Z","report":"LevelComplete","level":3,"mode":"TicTacToe"}
//
// A run id and its sequence number name a line for good: a collector that sees the same pair twice
// is seeing a repeat.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct AnalyticsRecord {
    std::string run;
    std::uint64_t seq = 0;
    std::string time;
    std::string report;
    int level = 0;
    std::string mode;
};

// Appends the record's line, newline included.
void AppendAnalyticsLine(std::string& out, std::string_view run, std::uint64_t seq, std::string_view time,
                         std::string_view report, int level, std::string_view mode);
// A line of the log (without its newline), or none when it is not a whole record.
std::optional<AnalyticsRecord> ParseAnalyticsLine(std::string_view line);

}  // namespace engine
