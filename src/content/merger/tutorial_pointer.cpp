/*
 * Drives one finger from a shared clock, either pulsing on a button or gliding along a path. TapOn
 * and DragAlong each clear the other's target and restart the clock, so a gesture begins at its
 * start. OnUpdate then works out a screen point and a press from 0 to 1, and Show turns them into
 * the finger's place and size.
 */
#include "content/merger/tutorial_pointer.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/core/camera.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/ui/rect_transform.h"

namespace content {

void TutorialPointer::TapOn(engine::RectTransform& button) {
    _button = &button;
    _path = nullptr;
    _time = 0;
    if (finger) finger->GetGameObject().SetActive(true);
}

void TutorialPointer::DragAlong(DragPath path) {
    _button = nullptr;
    _path = std::move(path);
    _time = 0;
    if (finger) finger->GetGameObject().SetActive(true);
}

void TutorialPointer::Hide() {
    _button = nullptr;
    _path = nullptr;
    if (finger) finger->GetGameObject().SetActive(false);
}

// The point is converted into this object's own rectangle, so the finger must be a child of it. A
// full press halves the offset to (20, -35) and shrinks the finger to 0.85.
void TutorialPointer::Show(glm::vec2 screen, float press) {
    auto* layer = dynamic_cast<engine::RectTransform*>(&GetTransform());
    if (!finger || !layer) return;
    glm::vec2 local;
    if (!layer->ScreenPointToLocal(screen, local)) return;
    // The fingertip rests just below and right of the point, and presses onto it.
    finger->SetAnchoredPosition(local + glm::vec2(40, -70) * (1.0f - 0.5f * press));
    finger->SetLocalScale(glm::vec3(1.0f - 0.15f * press));
}

void TutorialPointer::OnUpdate() {
    _time += engine::Time::UnscaledDeltaTime();
    if (engine::RectTransform* button = _button.Get()) {
        const float phase = std::fmod(_time, kTapPeriod) / kTapPeriod;
        // The fourth power keeps the press brief: a quarter into the period it is 0.25, halfway 1.
        const float press = std::pow(std::sin(phase * glm::pi<float>()), 4.0f);
        Show(button->ScreenAffine().Apply(button->LaidRect().Center()), press);
        return;
    }
    if (!_path) return;
    const auto path = _path();
    engine::Camera* camera = engine::Camera::Main();
    if (!path || !camera) {
        if (finger) finger->GetGameObject().SetActive(false);
        return;
    }
    if (finger) finger->GetGameObject().SetActive(true);
    // Press, glide over, let go, then a short pause.
    const float phase = std::fmod(_time, kDragPeriod) / kDragPeriod;
    // With a period of 1.6 s the glide runs from 0.24 s to 1.2 s, after the press is complete at
    // about 0.19 s and before it ends at 1.36 s.
    const float along = glm::smoothstep(0.15f, 0.75f, phase);
    const glm::vec3 from = camera->WorldToScreenPoint(path->first);
    const glm::vec3 to = camera->WorldToScreenPoint(path->second);
    const float press = phase < 0.85f ? glm::smoothstep(0.0f, 0.12f, phase) : 0.0f;
    Show(glm::mix(glm::vec2(from), glm::vec2(to), along), press);
}

}  // namespace content
