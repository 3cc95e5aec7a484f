#pragma once
// How the analytics writer's lines reach its log without holding up a frame. On the desktop a
// writer thread appends them within a couple of milliseconds (analytics_writer_desktop.cpp); in
// the browser, which runs the game without threads, the frame appends them itself at its end, a
// small slice at a time (analytics_writer_web.cpp). Either way a log that cannot be written keeps
// the lines in memory (up to a limit, then the oldest go) and is tried again after a pause, and
// every trouble becomes an error line handed to the main thread.
// Main thread only (the thread, where there is one, stays inside).

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/analytics/analytics_log.h"
#include "platform/analytics/analytics_writer.h"

namespace engine {

namespace analytics_writer {
// A log that cannot be written keeps this much in memory, then drops the oldest lines.
inline constexpr std::size_t kMaxUnwritten = std::size_t{256} * 1024;
// A log that cannot be written is tried again after this pause.
inline constexpr auto kRetryPause = std::chrono::seconds(2);
// Flush waits no longer than this.
inline constexpr auto kFlushWait = std::chrono::seconds(2);

// Drops whole lines from the front until at most `limit` bytes are left; returns the bytes dropped.
inline std::size_t DropOldest(std::string& lines, std::size_t limit) {
    if (lines.size() <= limit) return 0;
    const std::size_t cut = lines.find('\n', lines.size() - limit);
    const std::size_t dropped = cut == std::string::npos ? lines.size() : cut + 1;
    lines.erase(0, dropped);
    return dropped;
}
}  // namespace analytics_writer

struct AnalyticsWriter::Writer {
    // Opens the log in `directory`; a log that cannot be opened is an error line, not a throw.
    Writer(const std::filesystem::path& directory, AnalyticsLogLimits limits);
    ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    // Hands over one or more whole lines; never waits on the disk.
    void Add(std::string_view lines);
    // Bytes handed over and not yet in the log.
    std::size_t Unwritten() const;
    // Writes what is left (unless the log is failing) and stops taking lines.
    void Stop();
    // Waits (kFlushWait at most) until every line is in the log or the log has failed.
    void Flush();
    // Once a frame, at its end: the browser's writer appends here; the thread's does nothing.
    void Tick();
    // The error lines since the last call.
    std::vector<std::string> TakeErrors();

    struct State;
    std::unique_ptr<State> state;
};

}  // namespace engine
