#pragma once
// A collider handler driven by ColliderHandlerEvent: reacts only to events addressed to its own
// object, while it is enabled.

#include "framework/event_listener_interface.h"
#include "framework/events/collider_handler_event.h"
#include "toolkit/physics/collider_handler_base.h"

class MzColliderHandler : public MzColliderHandlerBase,
                          public Mazlo::Tools::Events::IMzEventListener<ColliderHandlerEvent> {
  public:
    void OnMzEvent(ColliderHandlerEvent mzEventData) override;

  protected:
    void OnEnable() override;
    void OnDisable() override;
};
