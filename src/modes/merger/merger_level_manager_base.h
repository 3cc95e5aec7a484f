#pragma once
// The level manager of a merge level: the level lifecycle, plus the mode's own reaction to each
// level state and to the level's outcome.

#include "flow/level_manager.h"
#include "framework/base_id.h"
#include "framework/event_listener_interface.h"
#include "framework/events/level_state_event.h"

class MzMergerLevelManagerBase : public MzLevelManager,
                                 public Mazlo::Tools::Events::IMzEventListener<MzLevelStateEvent> {
  public:
    // The base the spawn button fills.
    BaseId baseId{1, BaseType::Player};

    void OnMzEvent(MzLevelStateEvent e) override;
    using MzLevelManager::OnMzEvent;

  protected:
    void OnEnable() override;
    void OnDisable() override;

    virtual void OnLevelStateChanged(MzLevelState levelState) = 0;
    virtual void OnLevelComplete() = 0;
    virtual void OnLevelFailed() = 0;
};
