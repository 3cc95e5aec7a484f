#include "toolkit/input/click_to_select.h"

#include <stdexcept>

#include "framework/register_event.h"
#include "platform/core/input.h"
#include "platform/core/unknown_value.h"
#include "toolkit/input/pointer_gesture.h"

using namespace Mazlo::Tools::Events;

void MzClickToSelect::OnCreate() {
    _camera = GetGameObject().GetComponent<engine::Camera>();
}

void MzClickToSelect::OnEnable() {
    MzEventStartListening<MzClickToSelectEvent>(this);
}

void MzClickToSelect::OnDisable() {
    MzEventStopListening<MzClickToSelectEvent>(this);
}

void MzClickToSelect::OnMzEvent(MzClickToSelectEvent mzEventData) {
    switch (mzEventData.EventType) {
        case ClickToSelectEventType::EnableDisable:
            isEnabled = mzEventData.Enable;
            return;
        case ClickToSelectEventType::ChangeTag:
            tagToFilter = mzEventData.Tag;
            return;
        case ClickToSelectEventType::OnSelection:
        case ClickToSelectEventType::OnRelease:
            // Our own output.
            return;
    }
    engine::ThrowUnknownValue("EventType", mzEventData.EventType);
}

engine::RaycastHit MzClickToSelect::CastRay() {
    return _camera ? MzCastPointerRay(*_camera, layersToHit, engine::QueryTriggers::Collide)
                   : engine::RaycastHit{};
}

void MzClickToSelect::OnUpdate() {
    // Press.
    // A tap on a panel belongs to the UI, never to the world behind it.
    if (engine::Input::PointerWentDown() && !_selectedObject && !MzPointerOverUi()) {
        const engine::RaycastHit hit = CastRay();
        if (hit.collider) {
            engine::GameObject* picked = MzPickedObject(hit, tagFilter, tagToFilter);
            if (!picked) return;
            _selectedObject = picked;
            if (isEnabled) MzClickToSelectEvent::OnSelection(_selectedObject.Get());
        }
    }
    // Release.
    if (engine::Input::PointerWentUp() && _selectedObject) {
        if (isEnabled) MzClickToSelectEvent::OnRelease(_selectedObject.Get());
        _selectedObject = nullptr;
    }
}
