#include "platform/analytics/analytics_envelope.h"

#include <fmt/format.h>

#include <cstdint>
#include <iterator>

namespace engine {

// The game's own texts are plain, so the common case copies them as they are.
void AppendJsonEscaped(std::string& out, std::string_view text) {
    for (const char c : text) {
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

void AppendAnalyticsLine(std::string& out, std::string_view run, std::uint64_t seq,
                         std::string_view time, std::string_view report, std::string_view members) {
    out += "{\"run\":\"";
    AppendJsonEscaped(out, run);
    fmt::format_to(std::back_inserter(out), "\",\"seq\":{},\"time\":\"", seq);
    AppendJsonEscaped(out, time);
    out += "\",\"report\":\"";
    AppendJsonEscaped(out, report);
    out += '"';
    if (!members.empty()) {
        out += ',';
        out += members;
    }
    out += "}\n";
}

std::optional<AnalyticsEnvelope> ParseAnalyticsEnvelope(std::string_view line, Json* object) {
    std::optional<Json> j = ParseJson(line);
    if (!j || !j->is_object()) return std::nullopt;
    const auto text = [&](const char* key) -> const Json* {
        auto it = j->find(key);
        return it != j->end() && it->is_string() ? &*it : nullptr;
    };
    const Json* run = text("run");
    const Json* time = text("time");
    const Json* report = text("report");
    auto seq = j->find("seq");
    if (!run || !time || !report || seq == j->end() || !seq->is_number_unsigned())
        return std::nullopt;
    AnalyticsEnvelope e;
    e.run = run->get<std::string>();
    e.seq = seq->get<std::uint64_t>();
    e.time = time->get<std::string>();
    e.report = report->get<std::string>();
    if (e.run.empty() || e.report.empty()) return std::nullopt;
    if (object) *object = std::move(*j);
    return e;
}

}  // namespace engine
