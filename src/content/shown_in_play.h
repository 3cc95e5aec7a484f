#pragma once
// Keeps a layer of the mode's texts (turn texts, hints) out of sight while the home screen is up and
// fades it in when play begins, so the menu reads cleanly over the pitch.

#include "framework/event_listener_interface.h"
#include "framework/events/level_state_event.h"
#include "platform/core/component.h"

namespace content {

class ShownInPlay : public engine::Component,
                    public Mazlo::Tools::Events::IMzEventListener<MzLevelStateEvent> {
  public:
    float fadeDuration = 0.25f;

    void OnMzEvent(MzLevelStateEvent e) override;

  protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace content
