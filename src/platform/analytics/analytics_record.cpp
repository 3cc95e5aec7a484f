/*
 * Turns a report into one line of JSON text and back. Writing appends straight to the caller's
 * string without building a JSON value. Reading goes through the JSON parser and checks the fields
 * before it returns a record, so a damaged line gives none instead of a half-filled one.
 */
#include "platform/analytics/analytics_record.h"

#include <fmt/format.h>

#include <cstdint>
#include <iterator>

#include "platform/json/json.h"

namespace engine {

namespace {

// JSON string contents; the game's own texts are plain, so the common case copies them as they are.
void AppendEscaped(std::string& out, std::string_view text) {
    for (const char c : text) {
        // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass for control
        // characters without this cast.
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            fmt::format_to(std::back_inserter(out), "\\u{:04x}", u);
        } else {
            out += c;
        }
    }
}

}  // namespace

void AppendAnalyticsLine(std::string& out, std::string_view run, std::uint64_t seq, std::string_view time,
                         std::string_view report, int level, std::string_view mode) {
    out += "{\"run\":\"";
    AppendEscaped(out, run);
    fmt::format_to(std::back_inserter(out), "\",\"seq\":{},\"time\":\"", seq);
    AppendEscaped(out, time);
    out += "\",\"report\":\"";
    AppendEscaped(out, report);
    fmt::format_to(std::back_inserter(out), "\",\"level\":{},\"mode\":\"", level);
    AppendEscaped(out, mode);
    out += "\"}\n";
}

std::optional<AnalyticsRecord> ParseAnalyticsLine(std::string_view line) {
    const std::optional<Json> j = ParseJson(line);
    if (!j || !j->is_object()) return std::nullopt;
    // A missing key and a value that is not a string both give nullptr, so one check below covers
    // both.
    const auto text = [&](const char* key) -> const Json* {
        auto it = j->find(key);
        return it != j->end() && it->is_string() ? &*it : nullptr;
    };
    const Json* run = text("run");
    const Json* time = text("time");
    const Json* report = text("report");
    const Json* mode = text("mode");
    auto seq = j->find("seq");
    auto level = j->find("level");
    if (!run || !time || !report || !mode || seq == j->end() || !seq->is_number_unsigned() || level == j->end() ||
        !level->is_number_integer())
        return std::nullopt;
    AnalyticsRecord r;
    r.run = run->get<std::string>();
    r.seq = seq->get<std::uint64_t>();
    r.time = time->get<std::string>();
    r.report = report->get<std::string>();
    const auto levelValue = level->get<std::int64_t>();
    // Checked before the cast to int: a level of 2147483648 drops the line.
    if (levelValue < INT32_MIN || levelValue > INT32_MAX) return std::nullopt;
    r.level = static_cast<int>(levelValue);
    r.mode = mode->get<std::string>();
    // time and mode may be empty, but a line without a run id or a report is refused.
    if (r.run.empty() || r.report.empty()) return std::nullopt;
    return r;
}

}  // namespace engine
