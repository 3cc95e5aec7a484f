/*
 * Publishes a request to switch the colliders or triggers of one game object on or off. Trigger
 * writes the object and the action into one shared static payload and hands that to the event
 * manager; TraceFields writes the same two fields out. Each call overwrites what the previous one
 * left in the payload.
 */
#pragma once
// Arms or disarms the colliders and triggers of one object.

#include <array>
#include <cstdint>
#include <string_view>

#include "framework/event_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"

enum class ColliderHandlerEventType : std::int32_t {
    EnableCollider = 0,
    DisableCollider = 1,
    EnableTrigger = 2,
    DisableTrigger = 3
};
// Names stand in the order of the enum values, so index 2 is EnableTrigger; a new value needs its
// name at the matching place.
constexpr auto MzEnumMembers(ColliderHandlerEventType) {
    return std::array<std::string_view, 4>{"EnableCollider", "DisableCollider", "EnableTrigger",
                                           "DisableTrigger"};
}

struct ColliderHandlerEvent {
    engine::Ref<engine::GameObject> obj;
    ColliderHandlerEventType eventType{};

    ColliderHandlerEvent() = default;
    ColliderHandlerEvent(engine::GameObject* go, ColliderHandlerEventType type)
        : obj(go), eventType(type) {}

    static void Trigger(engine::GameObject* go, ColliderHandlerEventType eventType) {
        e.obj = go;
        e.eventType = eventType;
        Mazlo::Tools::Events::MzEventManager::TriggerEvent(e);
    }

    void TraceFields(Mazlo::Tools::Events::MzTraceJson& fields) const {
        fields["obj"] = Mazlo::Tools::Events::MzTraceValue(obj);
        fields["eventType"] = Mazlo::Tools::Events::MzTraceValue(eventType);
    }

  private:
    static ColliderHandlerEvent e;
};

inline ColliderHandlerEvent ColliderHandlerEvent::e{};
