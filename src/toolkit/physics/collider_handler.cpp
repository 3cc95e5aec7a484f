#include "toolkit/physics/collider_handler.h"

#include <stdexcept>
#include <string>

#include "framework/register_event.h"
#include "platform/core/game_object.h"
#include "platform/core/unknown_value.h"

using namespace Mazlo::Tools::Events;

void MzColliderHandler::OnEnable() {
    MzEventStartListening<ColliderHandlerEvent>(this);
}

void MzColliderHandler::OnDisable() {
    MzEventStopListening<ColliderHandlerEvent>(this);
}

void MzColliderHandler::OnMzEvent(ColliderHandlerEvent mzEventData) {
    const engine::GameObject* target = mzEventData.obj.Get();
    if (!target || target->InstanceId() != GetGameObject().InstanceId()) return;
    switch (mzEventData.eventType) {
        case ColliderHandlerEventType::EnableCollider:
            EnableCollider();
            return;
        case ColliderHandlerEventType::DisableCollider:
            DisableCollier();
            return;
        case ColliderHandlerEventType::EnableTrigger:
            SetTrigger(true);
            return;
        case ColliderHandlerEventType::DisableTrigger:
            SetTrigger(false);
            return;
    }
    engine::ThrowUnknownValue("eventType", mzEventData.eventType);
}
