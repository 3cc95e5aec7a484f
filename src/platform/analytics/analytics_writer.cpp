#include "platform/analytics/analytics_writer.h"

#include <fmt/format.h>

#include <condition_variable>
#include <ctime>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "platform/analytics/analytics_envelope.h"
#include "platform/core/log.h"

namespace engine {

namespace {

// A log that cannot be written keeps this much in memory, then drops the oldest lines.
constexpr std::size_t kMaxUnwritten = std::size_t{256} * 1024;
// A log that cannot be written is tried again after this pause.
constexpr auto kRetryPause = std::chrono::seconds(2);
// The writer looks for new lines this often while reports come (well within a frame at the game's
// 300 frames a second), and less often after a quiet second; reports come seconds apart, so a line
// is on disk long before the next one, and the report itself never wakes a thread.
constexpr auto kPollInterval = std::chrono::milliseconds(2);
constexpr auto kQuietPollInterval = std::chrono::milliseconds(20);
constexpr auto kQuietAfter = std::chrono::seconds(1);
// Flush waits no longer than this.
constexpr auto kFlushWait = std::chrono::seconds(2);

std::string NewRunId() {
    std::random_device device;
    std::seed_seq seed{device(), device(), device(), device(),
                       static_cast<unsigned>(std::chrono::system_clock::now().time_since_epoch().count())};
    std::mt19937_64 gen(seed);
    return fmt::format("{:016x}{:016x}", gen(), gen());
}

// Drops whole lines from the front until at most `limit` bytes are left.
std::size_t DropOldest(std::string& lines, std::size_t limit) {
    if (lines.size() <= limit) return 0;
    const std::size_t cut = lines.find('\n', lines.size() - limit);
    const std::size_t dropped = cut == std::string::npos ? lines.size() : cut + 1;
    lines.erase(0, dropped);
    return dropped;
}

}  // namespace

// The writer thread and what it shares with the main thread, all under one mutex.
struct AnalyticsWriter::Writer {
    Writer(const std::filesystem::path& directory, AnalyticsLogLimits limits) : log(directory, limits) {
        if (!log.IsOpen()) errors.push_back(log.LastError());
        thread = std::thread([this] { Loop(); });
    }
    ~Writer() { Stop(); }

    // Writes what is left (unless the log is failing) and ends the thread.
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
            const std::chrono::milliseconds pause = failing                      ? kRetryPause
                                                    : now - lastLine < kQuietAfter ? kPollInterval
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
                    errors.push_back("Analytics: reports are kept in memory until the log can be written");
                }
                if (dropped && !droppedSaid) errors.push_back("Analytics: the oldest unwritten reports were dropped");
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

AnalyticsWriter::AnalyticsWriter() : _runId(NewRunId()) { _line.reserve(256); }

AnalyticsWriter::~AnalyticsWriter() {
    if (!_writer) return;
    _writer->Stop();
    LogWriterErrors();
}

void AnalyticsWriter::OpenLog(const std::filesystem::path& directory, AnalyticsLogLimits limits) {
    if (_writer) {
        _writer->Stop();
        LogWriterErrors();
    }
    _writer.reset();
    _directory = directory;
    _writer = std::make_unique<Writer>(directory, limits);
    LogWriterErrors();
}

std::string_view AnalyticsWriter::WallClock() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
    const std::int64_t second = ms / 1000;
    if (second != _clockSecond) {
        _clockSecond = second;
        const std::time_t t = static_cast<std::time_t>(second);
        std::tm utc{};
        gmtime_r(&t, &utc);
        std::strftime(_clockText, sizeof _clockText, "%Y-%m-%dT%H:%M:%S.000Z", &utc);
    }
    // Only the milliseconds change within the second.
    const int milli = static_cast<int>(ms % 1000);
    char* digits = _clockText + 20;
    digits[0] = static_cast<char>('0' + milli / 100);
    digits[1] = static_cast<char>('0' + milli / 10 % 10);
    digits[2] = static_cast<char>('0' + milli % 10);
    return _clockText;
}

void AnalyticsWriter::Report(std::string_view report, std::string_view members) {
    ++_seq;
    if (!_writer) return;
    _line.clear();
    AppendAnalyticsLine(_line, _runId, _seq, WallClock(), report, members);
    {
        std::lock_guard lock(_writer->mutex);
        _writer->incoming += _line;
        _writer->unwritten += _line.size();
        if (const std::size_t dropped = DropOldest(_writer->incoming, kMaxUnwritten)) {
            _writer->unwritten -= dropped;
            if (!_writer->droppedSaid) _writer->errors.push_back("Analytics: the oldest unwritten reports were dropped");
            _writer->droppedSaid = true;
        }
    }
    // No wake-up: the writer looks in a moment (a wake-up costs the frame a system call).
}

std::size_t AnalyticsWriter::Unwritten() const {
    if (!_writer) return 0;
    std::lock_guard lock(_writer->mutex);
    return _writer->unwritten;
}

void AnalyticsWriter::Flush() {
    if (!_writer) return;
    {
        std::unique_lock lock(_writer->mutex);
        _writer->flushNow = true;
        _writer->wake.notify_one();
        _writer->drained.wait_for(lock, kFlushWait, [this] { return _writer->unwritten == 0 || _writer->failing; });
    }
    LogWriterErrors();
}

void AnalyticsWriter::LogWriterErrors() {
    if (!_writer) return;
    std::vector<std::string> errors;
    {
        std::lock_guard lock(_writer->mutex);
        errors.swap(_writer->errors);
    }
    for (const std::string& e : errors) Log::ErrorText(e);
}

}  // namespace engine
