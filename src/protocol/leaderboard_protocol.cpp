#include "protocol/leaderboard_protocol.h"

#include <charconv>

namespace mz::protocol {

namespace {

void AppendString(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out.push_back('"');
    std::size_t plain = 0;  // start of the run not yet copied
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c != '"' && c != '\\') continue;
        out.append(text, plain, i - plain);
        plain = i + 1;
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                out += "\\u00";
                out.push_back(kHex[c >> 4]);
                out.push_back(kHex[c & 15]);
        }
    }
    out.append(text, plain, text.size() - plain);
    out.push_back('"');
}

void AppendInt(std::string& out, std::int32_t value) {
    char digits[12];
    auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

void AppendMember(std::string& out, std::string_view name) {
    out.push_back('"');
    out += name;
    out += "\":";
}

}  // namespace

void AppendEntryJson(std::string& out, const LeaderboardEntry& entry) {
    out.push_back('{');
    AppendMember(out, kUsernameMember);
    AppendString(out, entry.Username);
    out.push_back(',');
    AppendMember(out, kScoreMember);
    AppendInt(out, entry.Score);
    out.push_back(',');
    AppendMember(out, kRankMember);
    AppendInt(out, entry.Rank);
    out.push_back(',');
    AppendMember(out, kExtraMember);
    AppendString(out, entry.Extra);
    out.push_back('}');
}

std::string EntriesJson(const std::vector<LeaderboardEntry>& entries) {
    std::string out;
    std::size_t guess = 2;
    for (const auto& e : entries) guess += e.Username.size() + e.Extra.size() + 64;
    out.reserve(guess);
    out.push_back('[');
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i > 0) out.push_back(',');
        AppendEntryJson(out, entries[i]);
    }
    out.push_back(']');
    return out;
}

}  // namespace mz::protocol
