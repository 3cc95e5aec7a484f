#include "flow/pause_manager.h"

#include "flow/level_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

double MzPauseManager::UnpausedTime() {
    const double now = engine::Time::UnscaledTime();
    return now - _pausedTotal - (_paused ? now - _pausedAt : 0.0);
}

void MzPauseManager::Pause() {
    if (_paused) return;
    const MzLevelManager* level = MzLevelManager::Instance();
    if (!level ||
        (level->LevelState != MzLevelState::Progress && level->LevelState != MzLevelState::End))
        return;
    _paused = true;
    _pausedAt = engine::Time::UnscaledTime();
    _scaleBefore = engine::Time::TimeScale();
    engine::Time::SetTimeScale(0);
    if (engine::GameObject* p = panel.Get()) p->SetActive(true);
    onPaused.Invoke();
    engine::Log::Dev("Paused");
}

void MzPauseManager::Resume() {
    if (!_paused) return;
    _paused = false;
    _pausedTotal += engine::Time::UnscaledTime() - _pausedAt;
    engine::Time::SetTimeScale(_scaleBefore);
    if (engine::GameObject* p = panel.Get()) p->SetActive(false);
    engine::Log::Dev("Resumed");
}

void MzPauseManager::OnUpdate() {
    using engine::Input;
    using engine::Key;
    if (Input::PauseRequested()) Pause();
    if (Input::KeyWentDown(Key::Escape) || Input::KeyWentDown(Key::Back)) {
        if (_paused)
            Resume();
        else
            Pause();
    }
}

void MzPauseManager::OnDisable() {
    // The level goes (Home from the pause panel): the next one starts unpaused.
    Resume();
}
