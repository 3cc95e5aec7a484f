/*
 * Turns collider events into calls on the base's virtual operations, so a subclass override also
 * changes what an event does. Enabling subscribes and disabling unsubscribes, so an override of
 * either has to keep the pair intact.
 */
#include "toolkit/physics/collider_handler.h"

#include <stdexcept>
#include <string>

#include "framework/register_event.h"
#include "platform/core/game_object.h"

using namespace Mazlo::Tools::Events;

void MzColliderHandler::OnEnable() {
    MzEventStartListening<ColliderHandlerEvent>(this);
}

void MzColliderHandler::OnDisable() {
    MzEventStopListening<ColliderHandlerEvent>(this);
}

void MzColliderHandler::OnMzEvent(ColliderHandlerEvent mzEventData) {
    const engine::GameObject* target = mzEventData.obj.Get();
    // Objects are matched by instance id, and an event without a target object is dropped. This
    // test comes before the switch, so an unknown event type throws only in a handler on the
    // addressed object.
    if (!target || target->InstanceId() != GetGameObject().InstanceId()) return;
    switch (mzEventData.eventType) {
        case ColliderHandlerEventType::EnableCollider:
            EnableCollider();
            break;
        case ColliderHandlerEventType::DisableCollider:
            DisableCollier();
            break;
        case ColliderHandlerEventType::EnableTrigger:
            SetTrigger(true);
            break;
        case ColliderHandlerEventType::DisableTrigger:
            SetTrigger(false);
            break;
        default:
            throw std::out_of_range(
                "eventType: " + std::to_string(static_cast<std::int32_t>(mzEventData.eventType)));
    }
}
