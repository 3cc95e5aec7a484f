/*
 * Publishes a select or deselect request for one tile through a shared payload. Nothing is looked
 * up here, so a receiver compares the id with its own.
 */
#pragma once
// Selects or deselects the tile object with the given instance id.

#include <array>
#include <cstdint>
#include <string_view>

#include "framework/event_manager.h"

enum class TicTacToeTileSelectionEvents : std::int32_t { Select = 0, Deselect = 1 };
constexpr auto MzEnumMembers(TicTacToeTileSelectionEvents) {
    return std::array<std::string_view, 2>{"Select", "Deselect"};
}

struct TicTacToeTileSelectionEvent {
    std::int32_t InstanceId = 0;
    TicTacToeTileSelectionEvents Event{};

    // One call names one tile and does not undo an earlier selection: moving it from id 7 to id 9
    // takes (7, Deselect) and (9, Select).
    static void Trigger(std::int32_t instanceId, TicTacToeTileSelectionEvents event) {
        _e.InstanceId = instanceId;
        _e.Event = event;
        Mazlo::Tools::Events::MzEventManager::TriggerEvent(_e);
    }

    void TraceFields(Mazlo::Tools::Events::MzTraceJson& fields) const {
        fields["InstanceId"] = Mazlo::Tools::Events::MzTraceValue(InstanceId);
        fields["Event"] = Mazlo::Tools::Events::MzTraceValue(Event);
    }

  private:
    static TicTacToeTileSelectionEvent _e;
};

inline TicTacToeTileSelectionEvent TicTacToeTileSelectionEvent::_e{};
