/*
 * Forwards to the static functions of MzClickToHoldEvent, so a caller needs no reference to the
 * gesture component. Enable and Disable are also bound by name; ChangeTag takes an argument and is
 * not bound.
 */
#pragma once
// The drag gesture's switches as parameterless operations, for controls and animation events.

#include <string>
#include <utility>

#include "framework/events/click_to_hold_event.h"
#include "platform/core/component.h"

class MzClickToHoldEventDispatcher : public engine::Component {
  public:
    MzClickToHoldEventDispatcher() {
        BindOperation("Enable", [this] { Enable(); });
        BindOperation("Disable", [this] { Disable(); });
    }

    void Enable() { MzClickToHoldEvent::EnableClickToHold(true); }
    void Disable() { MzClickToHoldEvent::EnableClickToHold(false); }
    void ChangeTag(std::string tag) { MzClickToHoldEvent::ChangeTag(std::move(tag)); }
};
