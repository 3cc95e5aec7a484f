#include "analytics/level_reports.h"

#include "analytics/analytics_record.h"

void MzLevelReports::LevelStarted(int levelNumber, std::string_view mode) {
    _level = levelNumber;
    _mode.assign(mode);
    Report("LevelStart");
}
void MzLevelReports::GameplayStarted() {
    Report("GameplayStart");
}
void MzLevelReports::LevelCompleted() {
    Report("LevelComplete");
}
void MzLevelReports::LevelFailed() {
    Report("LevelFailed");
}
void MzLevelReports::LevelDrawn() {
    Report("LevelDraw");
}
void MzLevelReports::LevelRestarted() {
    Report("LevelRestart");
}

void MzLevelReports::Report(std::string_view report) {
    _members.clear();
    AppendLevelMembers(_members, _level, _mode);
    _writer.Report(report, _members);
}
