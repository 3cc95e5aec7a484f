// The analytics writer in the browser: no thread; the frame appends what was handed over at its
// end, at most a slice a frame, and the page copies the log to IndexedDB with the store.
#include <emscripten.h>

#include "platform/analytics/analytics_writer_backend.h"
#include "platform/core/storage_sync.h"

namespace engine {

using namespace analytics_writer;

namespace {
// At most this much is appended in one frame (a report is a line of about 150 bytes).
constexpr std::size_t kSliceBytes = std::size_t{16} * 1024;

double NowMs() {
    return emscripten_get_now();
}
}  // namespace

struct AnalyticsWriter::Writer::State {
    State(const std::filesystem::path& directory, AnalyticsLogLimits limits)
        : log(directory, limits) {
        if (!log.IsOpen()) errors.push_back(log.LastError());
    }

    // Appends up to `budget` bytes of whole lines; returns false when the log failed.
    bool Write(std::size_t budget) {
        if (pending.empty()) return true;
        if (failing && NowMs() < retryAtMs) return false;
        std::size_t take = pending.size();
        if (take > budget) {
            const std::size_t end = pending.rfind('\n', budget - 1);
            take = end == std::string::npos ? pending.find('\n') + 1 : end + 1;
            if (take == 0 || take > pending.size()) take = pending.size();
        }
        std::size_t written = 0;
        const bool ok = log.Append(std::string_view(pending).substr(0, take), &written);
        pending.erase(0, written);
        if (written) StorageSync::Written();
        if (!ok) {
            if (!failing) {
                errors.push_back(log.LastError());
                errors.push_back(
                    "Analytics: reports are kept in memory until the log can be written");
            }
            retryAtMs = NowMs() + std::chrono::duration<double, std::milli>(kRetryPause).count();
        } else if (failing) {
            errors.push_back("Analytics: the log is written again");
            droppedSaid = false;
        }
        failing = !ok;
        return ok;
    }

    AnalyticsLog log;
    std::string pending;
    bool failing = false;
    bool droppedSaid = false;
    bool stopped = false;
    double retryAtMs = 0;
    std::vector<std::string> errors;
};

AnalyticsWriter::Writer::Writer(const std::filesystem::path& directory, AnalyticsLogLimits limits)
    : state(std::make_unique<State>(directory, limits)) {}

AnalyticsWriter::Writer::~Writer() {
    Stop();
}

void AnalyticsWriter::Writer::Stop() {
    if (state->stopped) return;
    state->Write(state->pending.size());
    state->stopped = true;
}

void AnalyticsWriter::Writer::Add(std::string_view lines) {
    State& s = *state;
    if (s.stopped) return;
    s.pending += lines;
    if (DropOldest(s.pending, kMaxUnwritten) && !s.droppedSaid) {
        s.errors.push_back("Analytics: the oldest unwritten reports were dropped");
        s.droppedSaid = true;
    }
}

std::size_t AnalyticsWriter::Writer::Unwritten() const {
    return state->pending.size();
}

// Nothing runs beside the frame to wait for: flushing is writing it all now.
void AnalyticsWriter::Writer::Flush() {
    state->Write(state->pending.size());
}

void AnalyticsWriter::Writer::Tick() {
    state->Write(kSliceBytes);
}

std::vector<std::string> AnalyticsWriter::Writer::TakeErrors() {
    std::vector<std::string> errors;
    errors.swap(state->errors);
    return errors;
}

}  // namespace engine
