#include "server/refusal_log.h"

#include "platform/core/log.h"

namespace mz::server {

RefusalLog& RefusalLog::Shared() {
    static RefusalLog log;
    return log;
}

void RefusalLog::Note(std::string_view kind, std::string_view line, Clock::time_point now) {
    std::lock_guard lock(_mutex);
    if (now - _windowStart >= kWindow) FlushLocked(now);
    auto it = _tallies.find(kind);
    if (it == _tallies.end()) it = _tallies.emplace(std::string(kind), Tally{}).first;
    Tally& tally = it->second;
    ++tally.seen;
    if (tally.written < kLinesPerWindow) {
        ++tally.written;
        engine::Log::InfoText(line);
    }
}

void RefusalLog::Flush(bool force, Clock::time_point now) {
    std::lock_guard lock(_mutex);
    if (force || now - _windowStart >= kWindow) FlushLocked(now);
}

void RefusalLog::FlushLocked(Clock::time_point now) {
    for (const auto& [kind, tally] : _tallies) {
        if (tally.seen > tally.written)
            engine::Log::Info("{} {} in the last {} s", tally.seen, kind, kWindow.count());
    }
    _tallies.clear();
    _windowStart = now;
}

}  // namespace mz::server
