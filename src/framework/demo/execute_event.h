#pragma once
// Demo component: a UI control wired to Execute() publishes the configured named event.

#include <string>

#include "framework/game_event.h"
#include "platform/core/component.h"

namespace Mazlo::Demo::Events::Scripts {

class ExecuteEvent : public engine::Component {
  public:
    std::string eventName;

    ExecuteEvent() {
        BindOperation("Execute", [this] { Execute(); });
    }

    void Execute() { Mazlo::Tools::Events::MzGameEvent::Trigger(eventName); }
};

}  // namespace Mazlo::Demo::Events::Scripts
