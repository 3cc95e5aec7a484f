#pragma once
// A UI button was pressed; receivers tell the buttons apart by their class (dynamic_cast).
// The button class lives with the UI, above the framework: the trigger is a template so the
// button's definition is needed only where a button is published.

#include <array>
#include <cstdint>
#include <string_view>

#include "framework/event_manager.h"
#include "platform/core/ref.h"

class MzUIButton;

struct MzUIButtonEvent {
    engine::Ref<MzUIButton> ButtonType;

    template <class Button = MzUIButton>
    static void Trigger(Button* buttonType) {
        _e.ButtonType = buttonType;
        Mazlo::Tools::Events::MzEventManager::TriggerEvent(_e);
    }

    // A template, so the referenced classes are needed only where the payload is published.
    template <class Json>
    void TraceFields(Json& fields) const {
        fields["ButtonType"] = Mazlo::Tools::Events::MzTraceValue(ButtonType);
    }

  private:
    static MzUIButtonEvent _e;
};

inline MzUIButtonEvent MzUIButtonEvent::_e{};
