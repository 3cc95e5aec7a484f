#pragma once
// The game's analytics service: four level reports (level started with its level number, gameplay
// started, level completed, level failed), a drawn level and the restart of a level. Every report becomes one line
// of the analytics log (analytics_record.h), carrying the level number and game mode of the level
// last started; the engine's writer puts it on disk without holding up the frame.
// Without a log folder (tests, throw-away runs) reports are counted and dropped.
// Nothing here fails loudly: a log that cannot be written is reported in error lines (see
// platform/analytics/analytics_writer.h) and the game goes on.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/analytics/analytics_writer.h"
#include "platform/core/engine.h"

class MzLevelReports : public engine::EngineSystem {
  public:
    // Starts logging into the folder; reports made before are counted only.
    void OpenLog(const std::filesystem::path& directory, engine::AnalyticsLogLimits limits = {}) {
        _writer.OpenLog(directory, limits);
    }
    // The log's folder; empty without a log.
    const std::filesystem::path& LogDirectory() const { return _writer.LogDirectory(); }

    void LevelStarted(int levelNumber, std::string_view mode);
    void GameplayStarted();
    void LevelCompleted();
    void LevelFailed();
    // A drawn level, so the statistics tell it from a level left without an outcome.
    void LevelDrawn();
    void LevelRestarted();

    // This run's id: 32 hex digits, drawn apart from the game's seeded random numbers.
    const std::string& RunId() const { return _writer.RunId(); }
    // Reports made in this run (the sequence number of the last one).
    std::uint64_t Reported() const { return _writer.Reported(); }
    // Bytes of lines reported but not yet in the log.
    std::size_t Unwritten() const { return _writer.Unwritten(); }
    // Waits (a moment at most) until every report so far is in the log, or the log has failed.
    void Flush() { _writer.Flush(); }
    // The writer's error lines reach the engine log on the main thread, at the end of a frame.
    void OnRender() override { _writer.LogWriterErrors(); }

  private:
    void Report(std::string_view report);

    engine::AnalyticsWriter _writer;
    int _level = 0;
    std::string _mode;
    std::string _members;
};
