#include "analytics/analytics_record.h"

#include <fmt/format.h>

#include <cstdint>
#include <iterator>

#include "platform/analytics/analytics_envelope.h"
#include "platform/analytics/analytics_log.h"

void AppendLevelMembers(std::string& out, int level, std::string_view mode) {
    fmt::format_to(std::back_inserter(out), "\"level\":{},\"mode\":\"", level);
    engine::AppendJsonEscaped(out, mode);
    out += '"';
}

void AppendAnalyticsLine(std::string& out, std::string_view run, std::uint64_t seq,
                         std::string_view time, std::string_view report, int level,
                         std::string_view mode) {
    std::string members;
    AppendLevelMembers(members, level, mode);
    engine::AppendAnalyticsLine(out, run, seq, time, report, members);
}

std::optional<AnalyticsRecord> ParseAnalyticsLine(std::string_view line) {
    engine::Json j;
    auto envelope = engine::ParseAnalyticsEnvelope(line, &j);
    if (!envelope) return std::nullopt;
    auto mode = j.find("mode");
    auto level = j.find("level");
    if (mode == j.end() || !mode->is_string() || level == j.end() || !level->is_number_integer())
        return std::nullopt;
    const auto levelValue = level->get<std::int64_t>();
    if (levelValue < INT32_MIN || levelValue > INT32_MAX) return std::nullopt;
    AnalyticsRecord r;
    r.run = std::move(envelope->run);
    r.seq = envelope->seq;
    r.time = std::move(envelope->time);
    r.report = std::move(envelope->report);
    r.level = static_cast<int>(levelValue);
    r.mode = mode->get<std::string>();
    return r;
}

AnalyticsLogContents ReadAnalyticsLog(const std::filesystem::path& directory) {
    engine::AnalyticsLogLines read = engine::ReadAnalyticsLogLines(directory);
    AnalyticsLogContents out;
    out.files = read.files;
    out.skippedLines = read.tornLines;
    for (const std::string& line : read.lines) {
        if (auto record = ParseAnalyticsLine(line))
            out.records.push_back(std::move(*record));
        else
            ++out.skippedLines;
    }
    return out;
}
