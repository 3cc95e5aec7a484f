#pragma once
// Writes reports to the analytics log. Every report becomes one line carrying the run id, its
// sequence number in the run, the wall-clock time, the report's name and the members its caller
// gives (see analytics_envelope.h); what a report means is the game's business.
//
// A report formats its line and hands it to the writer (analytics_writer_backend.h): on the
// desktop a thread that appends it to the log within a couple of milliseconds with one write(), so
// the frame pays for no disk and no system call and a kill loses at most the line being written;
// in the browser the end of the frame appends it. Callers only ever call this class from the main
// thread.
// Without a log folder (tests, throw-away runs) reports are counted and dropped.
// Failures never throw: a log that cannot be written keeps the lines in memory (bounded, oldest
// dropped first) and says so in error lines, which reach the engine log on the main thread.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/analytics/analytics_log.h"

namespace engine {

class AnalyticsWriter {
  public:
    AnalyticsWriter();
    ~AnalyticsWriter();
    AnalyticsWriter(const AnalyticsWriter&) = delete;
    AnalyticsWriter& operator=(const AnalyticsWriter&) = delete;

    // Starts logging into the folder; reports made before are counted only.
    void OpenLog(const std::filesystem::path& directory, AnalyticsLogLimits limits = {});
    // The log's folder; empty without a log.
    const std::filesystem::path& LogDirectory() const { return _directory; }

    // One line: the envelope, then `members` (already JSON: "" or `"level":3,"mode":"x"`).
    void Report(std::string_view report, std::string_view members = {});

    // This run's id: 32 hex digits, drawn apart from the game's seeded random numbers so that two
    // runs with one seed still differ.
    const std::string& RunId() const { return _runId; }
    // Reports made in this run (the sequence number of the last one).
    std::uint64_t Reported() const { return _seq; }
    // Bytes of lines reported but not yet in the log.
    std::size_t Unwritten() const;

    // Waits (a moment at most) until every line reported so far is in the log, or the log has
    // failed; then writes the writer's error lines to the engine log. Tests and shutdown.
    void Flush();
    // Writes the writer's error lines to the engine log; its owner calls it at the end of a frame
    // (in the browser, where there is no writer thread, the lines are appended here too).
    void LogWriterErrors();

  private:
    struct Writer;
    std::string_view WallClock();

    std::string _runId;
    std::uint64_t _seq = 0;
    std::string _line;
    std::filesystem::path _directory;
    std::unique_ptr<Writer> _writer;
    // The wall-clock text of the current second, kept so a report formats only the milliseconds.
    std::int64_t _clockSecond = -1;
    char _clockText[32] = {};
};

}  // namespace engine
