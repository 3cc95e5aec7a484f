#pragma once
// Receives the tutorial events while enabled and turns each into its operation: start, end, next,
// previous.

#include "framework/event_listener_interface.h"
#include "framework/events/tutorial_event.h"
#include "platform/core/component.h"

class MzTutorialManagerBase : public engine::Component,
                              public Mazlo::Tools::Events::IMzEventListener<MzTutorialEvent> {
  public:
    void OnMzEvent(MzTutorialEvent e) override;

  protected:
    void OnEnable() override;
    void OnDisable() override;

    virtual void OnStartTutorial() = 0;
    virtual void OnEndTutorial() = 0;
    virtual void OnNextTutorial() = 0;
    virtual void OnPreviousTutorial() = 0;
};
