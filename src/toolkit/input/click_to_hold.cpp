#include "toolkit/input/click_to_hold.h"

#include <cstdint>
#include <stdexcept>

#include "framework/register_event.h"
#include "platform/core/input.h"
#include "platform/core/transform.h"
#include "platform/core/unknown_value.h"
#include "toolkit/input/pointer_gesture.h"

using namespace Mazlo::Tools::Events;

void MzClickToHold::OnCreate() {
    _camera = GetGameObject().GetComponent<engine::Camera>();
}

void MzClickToHold::OnEnable() {
    MzEventStartListening<MzClickToHoldEvent>(this);
}

void MzClickToHold::OnDisable() {
    MzEventStopListening<MzClickToHoldEvent>(this);
    // A scene that goes away mid-drag must not take the cursor with it.
    ShowCursor();
}

void MzClickToHold::OnMzEvent(MzClickToHoldEvent mzEventData) {
    switch (mzEventData.eventType) {
        case ClickToHoldEventType::EnableDisable:
            isEnabled = mzEventData.Enable;
            return;
        case ClickToHoldEventType::ChangeTag:
            tagToFilter = mzEventData.tag;
            return;
    }
    engine::ThrowUnknownValue("eventType", mzEventData.eventType);
}

engine::RaycastHit MzClickToHold::CastRay() {
    return _camera ? MzCastPointerRay(*_camera, layersToHit) : engine::RaycastHit{};
}

glm::vec3 MzClickToHold::PointerWorldPosition(const engine::GameObject& held) const {
    // Needs a camera, which OnUpdate checks first. The object's own screen depth is combined with
    // the pointer's x and y: for an object at depth 8, the point converted back is (pointer.x,
    // pointer.y, 8).
    const float depth = _camera->WorldToScreenPoint(held.GetTransform().Position()).z;
    const glm::vec2 pointer = engine::Input::PointerPosition();
    return _camera->ScreenToWorldPoint(glm::vec3(pointer, depth));
}

void MzClickToHold::ShowCursor() {
    // Does nothing unless this component hid the cursor, so disabling it outside a drag leaves a
    // cursor hidden by other code alone.
    if (!_cursorHidden) return;
    engine::Input::SetCursorVisible(true);
    _cursorHidden = false;
}

void MzClickToHold::OnUpdate() {
    if (!isEnabled) return;
    // The held object was destroyed under the pointer: the drag is over.
    if (!_selectedObject && _cursorHidden) ShowCursor();
    if (!_camera) return;

    // Press.
    // A press on a panel belongs to the UI, never to the world behind it.
    if (engine::Input::PointerWentDown() && !_selectedObject && !MzPointerOverUi()) {
        const engine::RaycastHit hit = CastRay();
        if (hit.collider) {
            engine::GameObject* picked = MzPickedObject(hit, tagFilter, tagToFilter);
            if (!picked) return;
            _selectedObject = picked;
            onSelection.Invoke(_selectedObject.Get());
            // A subscriber may have destroyed or released it already.
            if (_selectedObject) {
                engine::Input::SetCursorVisible(false);
                _cursorHidden = true;
            }
        }
    }
    // Release.
    if (engine::Input::PointerWentUp() && _selectedObject) {
        engine::GameObject* held = _selectedObject.Get();
        const glm::vec3 dropPoint = PointerWorldPosition(*held);
        _selectedObject = nullptr;
        ShowCursor();
        onRelease.Invoke(held, dropPoint);
    }
    // Hold.
    if (engine::GameObject* held = _selectedObject.Get())
        onUpdate.Invoke(held, PointerWorldPosition(*held));
}
