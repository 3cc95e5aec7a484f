#pragma once
// Scene component that runs its callback list when an MzGameEvent of its name is published.

#include <string>

#include "framework/game_event.h"
#include "framework/register_event.h"
#include "platform/core/component.h"
#include "platform/core/delegate_list.h"

namespace Mazlo::Tools::Events {

class MzEventListener : public engine::Component, public IMzEventListener<MzGameEvent> {
  public:
    std::string eventName;
    engine::DelegateList<> onMzGameEvent;

    // Exact, case-sensitive match of the names.
    void OnMzEvent(MzGameEvent mzEventData) override {
        if (mzEventData.EventName != eventName) return;
        onMzGameEvent.Invoke();
    }

  protected:
    void OnEnable() override { MzEventStartListening<MzGameEvent>(this); }
    void OnDisable() override { MzEventStopListening<MzGameEvent>(this); }
};

}  // namespace Mazlo::Tools::Events
