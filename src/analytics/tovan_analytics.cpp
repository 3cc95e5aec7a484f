#include "analytics/tovan_analytics.h"

#include "analytics/level_reports.h"
#include "flow/game_manager.h"
#include "platform/core/engine.h"

namespace {

MzLevelReports& Service() {
    return engine::Engine::Current().GetSystem<MzLevelReports>();
}

}  // namespace

void MzTovanAnalytics::OnEnable() {
    MzAnalyticsBase::OnEnable();
    MzLevelManager::onLevelDraw.Add(this, &MzTovanAnalytics::LevelDraw);
}

void MzTovanAnalytics::OnDisable() {
    MzAnalyticsBase::OnDisable();
    MzLevelManager::onLevelDraw.Remove(this, &MzTovanAnalytics::LevelDraw);
}

void MzTovanAnalytics::LevelDraw() {
    Service().LevelDrawn();
}

void MzTovanAnalytics::LevelStart() {
    Service().LevelStarted(MzGameManager::LevelNumber(),
                           currentLevelMode ? currentLevelMode() : std::string());
    MzAnalyticsBase::LevelStart();
}

void MzTovanAnalytics::GameplayStart() {
    Service().GameplayStarted();
    MzAnalyticsBase::GameplayStart();
}

void MzTovanAnalytics::LevelComplete() {
    Service().LevelCompleted();
    MzAnalyticsBase::LevelComplete();
}

void MzTovanAnalytics::LevelFailed() {
    Service().LevelFailed();
    MzAnalyticsBase::LevelFailed();
}

void MzTovanAnalytics::LevelRestart() {
    Service().LevelRestarted();
    MzAnalyticsBase::LevelRestart();
}
