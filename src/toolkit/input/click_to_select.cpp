/*
 * Pairs a press on a world object with the next release and publishes both as events. OnUpdate
 * remembers the object found by CastRay, filtered by layer and optionally by tag, and the release
 * publishes and then forgets it. The same event type also brings commands in: OnMzEvent applies
 * the switch and the tag, and passes over the two kinds that this component publishes itself.
 */
#include "toolkit/input/click_to_select.h"

#include <stdexcept>

#include "framework/register_event.h"
#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/physics/collider.h"
#include "platform/ui/ui_system.h"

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
            break;
        case ClickToSelectEventType::ChangeTag:
            tagToFilter = mzEventData.Tag;
            break;
        case ClickToSelectEventType::OnSelection:
        case ClickToSelectEventType::OnRelease:
            // Our own output.
            break;
        default:
            throw std::out_of_range(
                "EventType: " + std::to_string(static_cast<std::int32_t>(mzEventData.EventType)));
    }
}

engine::RaycastHit MzClickToSelect::CastRay() {
    engine::RaycastHit hit;
    // Without a camera the empty hit is returned, and OnUpdate treats it as a press on nothing.
    if (!_camera) return hit;
    const glm::vec2 screen = engine::Input::PointerPosition();
    const glm::vec3 far = _camera->ScreenToWorldPoint(glm::vec3(screen, _camera->farClipPlane));
    const glm::vec3 origin = _camera->ScreenToWorldPoint(glm::vec3(screen, _camera->nearClipPlane));
    engine::Physics::Raycast(origin, far - origin, hit, engine::Physics::kInfinity, layersToHit,
                             engine::QueryTriggers::Collide);
    return hit;
}

namespace {
// A tap on a panel belongs to the UI, never to the world behind it.
bool PointerOverUi() {
    const auto* ui = engine::Engine::Current().FindSystem<engine::UiSystem>();
    return ui && ui->PointerOverUi();
}
}  // namespace

void MzClickToSelect::OnUpdate() {
    // Press.
    if (engine::Input::PointerWentDown() && !_selectedObject && !PointerOverUi()) {
        const engine::RaycastHit hit = CastRay();
        if (engine::Collider* collider = hit.collider.Get()) {
            if (tagFilter && !collider->GetGameObject().CompareTag(tagToFilter)) return;
            _selectedObject = &collider->GetGameObject();
            // isEnabled gates only the publishing: the pressed object is tracked while switched
            // off too, so SelectedObject() still reports it.
            if (isEnabled) MzClickToSelectEvent::OnSelection(_selectedObject.Get());
        }
    }
    // Release.
    if (engine::Input::PointerWentUp() && _selectedObject) {
        if (isEnabled) MzClickToSelectEvent::OnRelease(_selectedObject.Get());
        // Cleared after the event call, which still needs the reference, and also when switched
        // off, because a press is accepted only while nothing is selected.
        _selectedObject = nullptr;
    }
}
