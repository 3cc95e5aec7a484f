/*
 * Keeps the recorded lines in one vector in the order they were added and answers searches with
 * linear scans that compare whole lines exactly.
 */
#include "support/journal.h"

namespace mztest {

std::vector<std::string> Journal::Take() {
    std::vector<std::string> out = std::move(_lines);
    // A moved-from vector has unspecified contents, so the clear is what guarantees an empty
    // journal.
    _lines.clear();
    return out;
}

int Journal::IndexOf(std::string_view line) const {
    for (std::size_t i = 0; i < _lines.size(); ++i)
        if (_lines[i] == line) return static_cast<int>(i);
    return -1;
}

int Journal::LastIndexOf(std::string_view line) const {
    // The index is tested before it is decremented, so the unsigned counter ends at 0 without
    // wrapping.
    for (std::size_t i = _lines.size(); i-- > 0;)
        if (_lines[i] == line) return static_cast<int>(i);
    return -1;
}

int Journal::Count(std::string_view line) const {
    int n = 0;
    for (const auto& l : _lines) n += l == line ? 1 : 0;
    return n;
}

std::vector<std::string> Journal::Matching(std::string_view prefix) const {
    std::vector<std::string> out;
    for (const auto& l : _lines)
        if (l.starts_with(prefix)) out.push_back(l);
    return out;
}

}  // namespace mztest
