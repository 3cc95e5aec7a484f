#include "platform/core/log.h"

#include <cstdio>
#include <vector>

namespace engine {

namespace {
// Built on first use, so logging works even during static initialisation.
Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}
std::vector<LogCapture*>& Captures() {
    static std::vector<LogCapture*> captures;
    return captures;
}
}  // namespace

void Log::SetSink(Sink sink) {
    CurrentSink() = std::move(sink);
}

void Log::Write(LogLevel level, std::string_view text) {
    if (!Captures().empty()) {
        // Only the innermost capture records, so nested captures see their own lines.
        auto* capture = Captures().back();
        capture->_lines.push_back({level, std::string(text)});
        return;
    }
    if (auto& sink = CurrentSink()) {
        sink(level, text);
        return;
    }
    const char* prefix =
        level == LogLevel::Error ? "error: " : (level == LogLevel::Dev ? "dev: " : "");
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
}

LogCapture::LogCapture() {
    Captures().push_back(this);
}
LogCapture::~LogCapture() {
    std::erase(Captures(), this);
}

bool LogCapture::Contains(std::string_view text) const {
    for (const auto& l : _lines)
        if (l.text.find(text) != std::string::npos) return true;
    return false;
}
bool LogCapture::ContainsError(std::string_view text) const {
    for (const auto& l : _lines)
        if (l.level == LogLevel::Error && l.text.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace engine
