#pragma once
// The game's analytics service: four level reports (level started with its level number, gameplay
// started, level completed, level failed) and the restart of a level. Every report becomes one line
// of the analytics log, carrying the run id, its sequence number in the run, the wall-clock time,
// the report, and the level number and game mode of the level last started.
//
// A report formats its line and hands it to the service's writer thread, which appends it to the
// log within a couple of milliseconds with one write(): the frame pays for no disk and no system
// call, and a kill loses at most the line being written. The thread stays inside this class; game
// code only ever calls it from the main thread.
// Without a log folder (tests, throw-away runs) reports are counted and dropped.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/analytics/analytics_log.h"
#include "platform/core/engine.h"

namespace engine {

class Analytics : public EngineSystem {
  public:
    Analytics();
    ~Analytics() override;
    Analytics(const Analytics&) = delete;
    Analytics& operator=(const Analytics&) = delete;

    // Starts logging into the folder; reports made before are counted only.
    void OpenLog(const std::filesystem::path& directory, AnalyticsLogLimits limits = {});
    // The log's folder; empty without a log.
    const std::filesystem::path& LogDirectory() const { return _directory; }

    void LevelStarted(int levelNumber, std::string_view mode);
    void GameplayStarted();
    void LevelCompleted();
    void LevelFailed();
    void LevelRestarted();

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
    // The writer's error lines reach the engine log on the main thread, at the end of a frame.
    void OnRender() override;

  private:
    struct Writer;
    void Report(std::string_view report);
    std::string_view WallClock();
    void LogWriterErrors();

    std::string _runId;
    std::uint64_t _seq = 0;
    int _level = 0;
    std::string _mode;
    std::string _line;
    std::filesystem::path _directory;
    std::unique_ptr<Writer> _writer;
    // The wall-clock text of the current second, kept so a report formats only the milliseconds.
    std::int64_t _clockSecond = -1;
    char _clockText[32] = {};
};

}  // namespace engine
