#pragma once
// The label showing the spawn price, abbreviated (1.5K), refreshed on every
// MzMergerSpawnPointsEvent.

#include "framework/event_listener_interface.h"
#include "framework/events/merger_spawn_points_event.h"
#include "ui/ui_text_base.h"

class MzMergerSpawnPoints
    : public MzUITextBase,
      public Mazlo::Tools::Events::IMzEventListener<MzMergerSpawnPointsEvent> {
  public:
    void UpdatePoints();
    void OnMzEvent(MzMergerSpawnPointsEvent e) override;

  protected:
    void OnEnable() override;
    void OnDisable() override;
};
