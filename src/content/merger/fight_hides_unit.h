#pragma once
// When the fight begins, a unit steps off its tile into the pitch: its figure, badge and ring are
// hidden while its fighter plays, and the tile keeps the unit for the next level.

#include "framework/event_listener_interface.h"
#include "framework/events/merger_specific_events.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace engine {
class GameObject;
}

namespace content {

class FightHidesUnit
    : public engine::Component,
      public Mazlo::Tools::Events::IMzEventListener<MzGameSpecificEvents::MzMergerSpecificEvents> {
  public:
    engine::Ref<engine::GameObject> model;
    engine::Ref<engine::GameObject> ring;

    void OnMzEvent(MzGameSpecificEvents::MzMergerSpecificEvents e) override;

  protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace content
