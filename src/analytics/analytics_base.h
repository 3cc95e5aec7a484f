#pragma once
// Turns the framework's own signals into six reports for a publisher's analytics: the run's start,
// a level's start (level state Start), play starting (Progress), the level's outcome (the level
// manager's complete and failed lists) and a restart press. A draw, Load and End are not reported.
// An adapter per publisher overrides the reports it forwards; each is a persistent singleton, so a
// copy placed in a later scene reports no level states or presses and destroys itself at its start.
//
// With enableLogs, every report of this base writes a line in development runs (--dev) only.

#include <fmt/format.h>

#include <stdexcept>

#include "flow/level_manager.h"
#include "flow/restart_button.h"
#include "framework/events.h"
#include "framework/persistent_singleton.h"
#include "framework/register_event.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/unknown_value.h"

template <class T>
class MzAnalyticsBase : public MzPersistentSingleton<T>,
                        public Mazlo::Tools::Events::IMzEventListener<MzUIButtonEvent>,
                        public Mazlo::Tools::Events::IMzEventListener<MzLevelStateEvent> {
  public:
    // Write the report lines (development runs only).
    bool enableLogs = false;

    void OnMzEvent(MzLevelStateEvent e) final {
        if (IsRegistered()) OnLevelStateChanged(e.State);
    }
    void OnMzEvent(MzUIButtonEvent e) override {
        if (!IsRegistered() || !e.ButtonType) return;
        if (dynamic_cast<MzRestartButton*>(e.ButtonType.Get())) LevelRestart();
    }

  protected:
    void OnCreate() override { MzPersistentSingleton<T>::OnCreate(); }
    void OnStart() override {
        MzPersistentSingleton<T>::OnStart();
        GameStart();
    }
    void OnEnable() override {
        // Through the virtual slots, so the adapter's overrides run.
        MzLevelManager::onLevelComplete.Add(this, &MzAnalyticsBase::LevelComplete);
        MzLevelManager::onLevelFailed.Add(this, &MzAnalyticsBase::LevelFailed);
        Mazlo::Tools::Events::MzEventStartListening<MzUIButtonEvent>(this);
        Mazlo::Tools::Events::MzEventStartListening<MzLevelStateEvent>(this);
    }
    void OnDisable() override {
        MzLevelManager::onLevelComplete.Remove(this, &MzAnalyticsBase::LevelComplete);
        MzLevelManager::onLevelFailed.Remove(this, &MzAnalyticsBase::LevelFailed);
        Mazlo::Tools::Events::MzEventStopListening<MzUIButtonEvent>(this);
        Mazlo::Tools::Events::MzEventStopListening<MzLevelStateEvent>(this);
    }

    virtual void GameStart() { Write("Game Start"); }
    virtual void LevelStart() { Write("Level Start"); }
    virtual void GameplayStart() { Write("Gameplay Start"); }
    virtual void LevelComplete() { Write("Level Complete"); }
    virtual void LevelFailed() { Write("Level Failed"); }
    virtual void LevelRestart() { Write("Level Restart"); }

  private:
    bool IsRegistered() { return T::Instance() == static_cast<T*>(this); }

    void OnLevelStateChanged(MzLevelState state) {
        switch (state) {
            case MzLevelState::Start:
                LevelStart();
                return;
            case MzLevelState::Progress:
                GameplayStart();
                return;
            case MzLevelState::Load:
            case MzLevelState::End:
                return;
        }
        engine::ThrowUnknownValue("state");
    }

    // "<object> (<type>) => <what>"
    void Write(const char* what) {
        if (enableLogs)
            engine::Log::Dev("{} ({}) => {}", this->GetGameObject().Name, this->TypeName(), what);
    }
};
