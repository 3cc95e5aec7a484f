#pragma once
// Sends the analytics log to a collector: the lines it has not acknowledged yet, oldest first, in
// batches (HTTPS POST of a JSON array of the lines' records) through the engine's web client. A
// batch counts as sent only when the collector answers it with status 200; then the highest
// sequence number sent of each run is remembered beside the log ("analytics-sent.json"), so a
// later run goes on where this one stopped. Anything else (an error status, no answer, a timeout)
// sends the same batch again after a pause that doubles each time: a collector may see a line
// twice, and drops the repeat by its run id and sequence number.
//
// Nothing waits: the log is read a slice per frame, the request runs in the web client, and the
// acknowledgement arrives in a later frame. Without a collector address, or with the network
// forced off, nothing is ever sent.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/net/web_client.h"

namespace engine {

struct AnalyticsUploadSettings {
    // The collector's address, e.g. "https://collector.example/v1/reports"; empty: no uploads.
    std::string url;
    // PEM file of the CA that signed a self-hosted collector's certificate; empty: the system's.
    std::string caFile;
    std::size_t batchLines = 200;
    std::chrono::milliseconds firstRetryPause{2000};
    std::chrono::milliseconds maxRetryPause{5 * 60 * 1000};
    // How often a log with nothing new is looked at again.
    std::chrono::milliseconds idlePause{1000};

    bool Configured() const { return !url.empty(); }
};

class AnalyticsUploader : public EngineSystem {
  public:
    static constexpr const char* kStateFile = "analytics-sent.json";

    AnalyticsUploader();
    ~AnalyticsUploader() override;
    AnalyticsUploader(const AnalyticsUploader&) = delete;
    AnalyticsUploader& operator=(const AnalyticsUploader&) = delete;

    // Starts sending the log of `directory`; an empty address stops.
    void Start(AnalyticsUploadSettings settings, std::filesystem::path directory);
    void Stop();
    bool Running() const { return _running; }

    // Lines the collector acknowledged, in this run.
    std::uint64_t SentLines() const { return _sentLines; }
    // Batches that failed (and will go again).
    int Failures() const { return _failures; }
    bool Sending() const { return _request.has_value(); }
    // The highest acknowledged sequence number of each run, as remembered.
    const std::map<std::string, std::uint64_t>& Acknowledged() const { return _acked; }

    // One slice of work a frame: read a little of the log, or send, or wait.
    void OnInput() override;

  private:
    struct Line {
        std::string run;
        std::uint64_t seq = 0;
        std::string json;
    };
    // Reads up to a frame's budget of the log into the batch; true when the log's end was reached.
    bool Gather();
    void Send();
    void OnAcknowledged(std::size_t count);
    void Failed(const std::string& why);
    void LoadState();
    void SaveState();

    AnalyticsUploadSettings _settings;
    std::filesystem::path _directory;
    bool _running = false;
    std::map<std::string, std::uint64_t> _acked;
    // How far each log file (by inode, which survives rotation) has been read.
    std::map<std::uint64_t, std::uint64_t> _readUpTo;
    std::vector<Line> _batch;
    std::optional<WebRequestId> _request;
    std::chrono::steady_clock::time_point _nextAt;
    std::chrono::milliseconds _pause{0};
    std::uint64_t _sentLines = 0;
    int _failures = 0;
    bool _stateWriteFailed = false;
    // Runs met in the first full read of the log; acknowledged runs not among them are forgotten.
    std::set<std::string> _seenRuns;
    bool _pruned = false;
    // Completions of requests still running after the uploader has gone find this expired.
    std::shared_ptr<bool> _alive;
};

}  // namespace engine
