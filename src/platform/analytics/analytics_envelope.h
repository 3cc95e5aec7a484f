#pragma once
// Every line of the analytics log is one JSON object on one line that starts with the same four
// members and goes on with the members its report carries (the game's own, above the engine):
//
//   {"run":"3f0c...","seq":4,"time":"2026-12-23T16:55:00.123Z","report":"LevelComplete",...}
//
// A run id and its sequence number name a line for good: a collector that sees the same pair twice
// is seeing a repeat.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/json/json.h"

namespace engine {

struct AnalyticsEnvelope {
    std::string run;
    std::uint64_t seq = 0;
    std::string time;
    std::string report;
};

// Appends JSON string contents (no quotes): quote, backslash and control characters escaped.
void AppendJsonEscaped(std::string& out, std::string_view text);
// Appends the line, newline included; `members` are the report's further members, already JSON
// ("" or `"level":3,"mode":"TicTacToe"`).
void AppendAnalyticsLine(std::string& out, std::string_view run, std::uint64_t seq,
                         std::string_view time, std::string_view report,
                         std::string_view members = {});
// A line of the log (without its newline): its envelope, and in `object` (when given) the whole
// parsed object. None (and `object` untouched) when it is not JSON with a non-empty run, an
// unsigned seq, a time and a non-empty report.
std::optional<AnalyticsEnvelope> ParseAnalyticsEnvelope(std::string_view line,
                                                        Json* object = nullptr);

}  // namespace engine
