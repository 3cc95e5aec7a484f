/*
 * Runs a pick-up, drag and drop gesture as a per-frame state machine whose state is the held
 * object. OnUpdate casts a ray on a press, stores the object it hits and reports it, then reports
 * a world point each frame until the release clears the reference. Events arriving in OnMzEvent
 * change the switch and the tag that later updates read. The cursor is hidden on a pick-up, and
 * _cursorHidden records that ShowCursor still has to restore it.
 */
#include "toolkit/input/click_to_hold.h"

#include <cstdint>
#include <stdexcept>

#include "framework/register_event.h"
#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/ui/ui_system.h"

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
            break;
        case ClickToHoldEventType::ChangeTag:
            tagToFilter = mzEventData.tag;
            break;
        default:
            throw std::out_of_range(
                "eventType: " + std::to_string(static_cast<std::int32_t>(mzEventData.eventType)));
    }
}

engine::RaycastHit MzClickToHold::CastRay() {
    engine::RaycastHit hit;
    if (!_camera) return hit;
    const glm::vec2 screen = engine::Input::PointerPosition();
    const glm::vec3 far = _camera->ScreenToWorldPoint(glm::vec3(screen, _camera->farClipPlane));
    const glm::vec3 origin = _camera->ScreenToWorldPoint(glm::vec3(screen, _camera->nearClipPlane));
    // Subtracting the near point from the far point gives the ray's direction, so it follows
    // whatever projection the camera has.
    engine::Physics::Raycast(origin, far - origin, hit, engine::Physics::kInfinity, layersToHit);
    return hit;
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

namespace {
// A press on a panel belongs to the UI, never to the world behind it.
bool PointerOverUi() {
    const auto* ui = engine::Engine::Current().FindSystem<engine::UiSystem>();
    return ui && ui->PointerOverUi();
}
}  // namespace

void MzClickToHold::OnUpdate() {
    if (!isEnabled) return;
    // The held object was destroyed under the pointer: the drag is over.
    if (!_selectedObject && _cursorHidden) ShowCursor();
    if (!_camera) return;

    // Press.
    if (engine::Input::PointerWentDown() && !_selectedObject && !PointerOverUi()) {
        const engine::RaycastHit hit = CastRay();
        if (engine::Collider* collider = hit.collider.Get()) {
            // Leaving the whole update here skips nothing: no object is held at this point, so
            // release and hold would not run either.
            if (tagFilter && !collider->GetGameObject().CompareTag(tagToFilter)) return;
            _selectedObject = &collider->GetGameObject();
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
        // Cleared before the callbacks, so SelectedObject() is already empty for onRelease
        // subscribers. The drop point is computed above, while the object is still at hand.
        _selectedObject = nullptr;
        ShowCursor();
        onRelease.Invoke(held, dropPoint);
    }
    // Hold.
    if (engine::GameObject* held = _selectedObject.Get())
        onUpdate.Invoke(held, PointerWorldPosition(*held));
}
