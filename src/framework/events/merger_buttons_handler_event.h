/*
 * Publishes one of three requests for a button check. Each static request method writes its own
 * action into the shared payload and passes it to the event manager. No button state travels
 * along, so the receiver has to look that up itself.
 */
#pragma once
// Asks the merge mode's buttons handler to re-evaluate its buttons.

#include <array>
#include <cstdint>
#include <string_view>

#include "framework/event_manager.h"

enum class MergerButtonsHandlerActionType : std::int32_t {
    CheckAllButtons = 0,
    CheckFightButton = 1,
    CheckSpawnButton = 2
};
// The argument has no name because only its type matters: it selects this overload. Index 1 is
// CheckFightButton, as in the enum.
constexpr auto MzEnumMembers(MergerButtonsHandlerActionType) {
    return std::array<std::string_view, 3>{"CheckAllButtons", "CheckFightButton",
                                           "CheckSpawnButton"};
}

struct MzMergerButtonsHandlerEvent {
    // Starts as CheckAllButtons, the enumerator with value 0.
    MergerButtonsHandlerActionType ActionType{};

    static void CheckAllButtons() {
        _e.ActionType = MergerButtonsHandlerActionType::CheckAllButtons;
        Mazlo::Tools::Events::MzEventManager::TriggerEvent(_e);
    }
    static void CheckFightButton() {
        _e.ActionType = MergerButtonsHandlerActionType::CheckFightButton;
        Mazlo::Tools::Events::MzEventManager::TriggerEvent(_e);
    }
    static void CheckSpawnButton() {
        _e.ActionType = MergerButtonsHandlerActionType::CheckSpawnButton;
        Mazlo::Tools::Events::MzEventManager::TriggerEvent(_e);
    }

    void TraceFields(Mazlo::Tools::Events::MzTraceJson& fields) const {
        fields["ActionType"] = Mazlo::Tools::Events::MzTraceValue(ActionType);
    }

  private:
    static MzMergerButtonsHandlerEvent _e;
};

inline MzMergerButtonsHandlerEvent MzMergerButtonsHandlerEvent::_e{};
