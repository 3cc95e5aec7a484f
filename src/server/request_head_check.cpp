#include "server/request_head_check.h"

#include <algorithm>
#include <cctype>

namespace mz::server {

namespace {

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

HeadCheck Refuse(int status, std::string reason) {
    return HeadCheck{status, std::move(reason)};
}

}  // namespace

HeadCheck CheckRequestHead(std::string_view head, bool complete) {
    const auto firstEnd = head.find('\n');
    if ((firstEnd == std::string_view::npos ? head.size() : firstEnd) >= kMaxHeadBytes)
        return Refuse(414, "request line too long");
    if (head.size() + 2 > kMaxHeadBytes) return Refuse(431, "request head too large");
    const auto lines = std::count(head.begin(), head.end(), '\n');
    if (lines - 1 > kMaxHeaderLines) return Refuse(431, "too many header lines");
    if (!complete) return {};

    int contentLengths = 0;
    std::size_t pos = 0;
    bool requestLine = true;
    while (pos < head.size()) {
        const auto end = head.find('\n', pos);
        if (end == std::string_view::npos) return Refuse(400, "header line without an end");
        if (end == pos || head[end - 1] != '\r') return Refuse(400, "bare LF in the head");
        std::string_view line = head.substr(pos, end - 1 - pos);
        pos = end + 1;
        if (requestLine) {
            requestLine = false;
            continue;
        }
        if (line.empty()) return Refuse(400, "empty header line");
        if (line.front() == ' ' || line.front() == '\t') return Refuse(400, "folded header line");
        const auto colon = line.find(':');
        if (colon == std::string_view::npos) return Refuse(400, "header line without a colon");
        if (colon == 0) return Refuse(400, "header line without a name");
        if (line[colon - 1] == ' ' || line[colon - 1] == '\t')
            return Refuse(400, "white space before a header's colon");
        if (EqualsNoCase(line.substr(0, colon), "Content-Length")) {
            if (++contentLengths > 1) return Refuse(400, "more than one Content-Length");
            std::string_view value = line.substr(colon + 1);
            while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
                value.remove_prefix(1);
            while (!value.empty() && (value.back() == ' ' || value.back() == '\t'))
                value.remove_suffix(1);
            if (value.empty() || value.size() > 18 ||
                !std::all_of(value.begin(), value.end(),
                             [](char c) { return c >= '0' && c <= '9'; }))
                return Refuse(400, "Content-Length is not a plain number");
        }
    }
    return {};
}

}  // namespace mz::server
