// The analytics writer on the desktop: a thread that appends the lines handed to it.
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/analytics/analytics_writer_backend.h"

namespace engine {

using namespace analytics_writer;

namespace {
// The writer looks for new lines this often while reports come (well within a frame at the game's
// 300 frames a second), and less often after a quiet second; reports come seconds apart, so a line
// is on disk long before the next one, and the report itself never wakes a thread.
constexpr auto kPollInterval = std::chrono::milliseconds(2);
constexpr auto kQuietPollInterval = std::chrono::milliseconds(20);
constexpr auto kQuietAfter = std::chrono::seconds(1);
}  // namespace

// The writer thread and what it shares with the main thread, all under one mutex.
struct AnalyticsWriter::Writer::State {
    State(const std::filesystem::path& directory, AnalyticsLogLimits limits)
        : log(directory, limits) {
        if (!log.IsOpen()) errors.push_back(log.LastError());
        thread = std::thread([this] { Loop(); });
    }

    void Stop() {
        if (!thread.joinable()) return;
        {
            std::lock_guard lock(mutex);
            stop = true;
        }
        wake.notify_one();
        thread.join();
    }

    void Loop() {
        std::string batch;  // taken from `incoming`, not yet written; the thread's own
        bool failing = false;
        auto lastLine = std::chrono::steady_clock::now();
        std::unique_lock lock(mutex);
        for (;;) {
            const auto now = std::chrono::steady_clock::now();
            const std::chrono::milliseconds pause = failing ? kRetryPause
                                                    : now - lastLine < kQuietAfter
                                                        ? kPollInterval
                                                        : kQuietPollInterval;
            wake.wait_for(lock, pause, [this] { return stop || flushNow; });
            flushNow = false;
            if (!incoming.empty()) lastLine = std::chrono::steady_clock::now();
            batch += incoming;
            incoming.clear();
            if (batch.empty()) {
                drained.notify_all();
                if (stop) return;
                continue;
            }
            lock.unlock();
            std::size_t written = 0;
            const bool ok = log.Append(batch, &written);
            batch.erase(0, written);
            const std::size_t dropped = DropOldest(batch, kMaxUnwritten);
            lock.lock();
            unwritten -= written + dropped;
            if (!ok) {
                if (!failing) {
                    errors.push_back(log.LastError());
                    errors.push_back(
                        "Analytics: reports are kept in memory until the log can be written");
                }
                if (dropped && !droppedSaid)
                    errors.push_back("Analytics: the oldest unwritten reports were dropped");
                droppedSaid = droppedSaid || dropped;
            } else if (failing) {
                errors.push_back("Analytics: the log is written again");
                droppedSaid = false;
            }
            failing = !ok;
            this->failing = failing;
            drained.notify_all();
            // At shutdown a log that cannot be written gives up; its lines are lost and were reported.
            if (stop && (failing || (batch.empty() && incoming.empty()))) return;
        }
    }

    AnalyticsLog log;  // the thread's own once it runs
    std::thread thread;
    mutable std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable drained;
    // Shared, under the mutex:
    std::string incoming;
    std::size_t unwritten = 0;
    bool failing = false;
    bool droppedSaid = false;
    bool flushNow = false;
    bool stop = false;
    std::vector<std::string> errors;
};

AnalyticsWriter::Writer::Writer(const std::filesystem::path& directory, AnalyticsLogLimits limits)
    : state(std::make_unique<State>(directory, limits)) {}

AnalyticsWriter::Writer::~Writer() {
    Stop();
}

void AnalyticsWriter::Writer::Stop() {
    state->Stop();
}

void AnalyticsWriter::Writer::Add(std::string_view lines) {
    State& s = *state;
    std::lock_guard lock(s.mutex);
    s.incoming += lines;
    s.unwritten += lines.size();
    if (const std::size_t dropped = DropOldest(s.incoming, kMaxUnwritten)) {
        s.unwritten -= dropped;
        if (!s.droppedSaid)
            s.errors.push_back("Analytics: the oldest unwritten reports were dropped");
        s.droppedSaid = true;
    }
    // No wake-up: the writer looks in a moment (a wake-up costs the frame a system call).
}

std::size_t AnalyticsWriter::Writer::Unwritten() const {
    std::lock_guard lock(state->mutex);
    return state->unwritten;
}

void AnalyticsWriter::Writer::Flush() {
    State& s = *state;
    std::unique_lock lock(s.mutex);
    s.flushNow = true;
    s.wake.notify_one();
    s.drained.wait_for(lock, kFlushWait, [&s] { return s.unwritten == 0 || s.failing; });
}

void AnalyticsWriter::Writer::Tick() {}

std::vector<std::string> AnalyticsWriter::Writer::TakeErrors() {
    std::vector<std::string> errors;
    std::lock_guard lock(state->mutex);
    errors.swap(state->errors);
    return errors;
}

}  // namespace engine
