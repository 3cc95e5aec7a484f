/*
 * Publishes a request together with the id of the base it is for. Trigger copies both into one
 * shared payload and passes that to the event manager; picking out the addressed base is left to
 * the receivers.
 */
#pragma once
// Requests to one tile base, addressed by its id.

#include <array>
#include <cstdint>
#include <string_view>

#include "framework/base_id.h"
#include "framework/event_manager.h"

enum class TilesBaseEventTypes : std::int32_t { SpawnBaseObject = 0 };
constexpr auto MzEnumMembers(TilesBaseEventTypes) {
    return std::array<std::string_view, 1>{"SpawnBaseObject"};
}

struct TilesBaseEvent {
    BaseId baseId;
    TilesBaseEventTypes baseEvent{};

    TilesBaseEvent() = default;
    TilesBaseEvent(BaseId id, TilesBaseEventTypes event) : baseId(id), baseEvent(event) {}

    static void Trigger(BaseId baseId, TilesBaseEventTypes baseEvent) {
        // Both fields are written before publishing, so no id from an earlier request goes out
        // with this one.
        e.baseId = baseId;
        e.baseEvent = baseEvent;
        Mazlo::Tools::Events::MzEventManager::TriggerEvent(e);
    }

    void TraceFields(Mazlo::Tools::Events::MzTraceJson& fields) const {
        fields["baseId"] = Mazlo::Tools::Events::MzTraceValue(baseId);
        fields["baseEvent"] = Mazlo::Tools::Events::MzTraceValue(baseEvent);
    }

  private:
    static TilesBaseEvent e;
};

inline TilesBaseEvent TilesBaseEvent::e{};
