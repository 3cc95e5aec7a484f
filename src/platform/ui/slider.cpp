/*
 * Keeps a value in 0..1 and shows it through the anchors of a fill and a handle. Presses and moves
 * reach FollowPointer, which turns a screen point into a share of the track and hands it to
 * SetValue; that places the parts first and runs the listeners after. Layout places them again, so
 * a changed direction or part shows on the next pass.
 */
#include "platform/ui/slider.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace engine {

namespace {
bool Vertical(SliderDirection d) {
    return d == SliderDirection::BottomToTop || d == SliderDirection::TopToBottom;
}
bool Reversed(SliderDirection d) {
    return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom;
}
}  // namespace

void Slider::SetValueWithoutNotify(float value) {
    _value = std::clamp(value, 0.0f, 1.0f);
    PlaceParts();
}

void Slider::SetValue(float value) {
    const float v = std::clamp(value, 0.0f, 1.0f);
    // Compared after clamping, so setting 1.5 on a slider already at 1 notifies nobody.
    if (v == _value) return;
    SetValueWithoutNotify(v);
    onValueChanged.Invoke(_value);
}

// TopToBottom at 0.25 anchors the fill from 0.75 to 1 on y and the handle at 0.75; the other axis
// stays stretched over 0..1.
void Slider::PlaceParts() {
    const int axis = Vertical(direction) ? 1 : 0;
    const bool reversed = Reversed(direction);
    if (RectTransform* fill = fillRect.Get()) {
        glm::vec2 lo{0, 0}, hi{1, 1};
        if (reversed)
            lo[axis] = 1 - _value;
        else
            hi[axis] = _value;
        if (fill->AnchorMin() != lo || fill->AnchorMax() != hi) fill->SetAnchors(lo, hi);
    }
    if (RectTransform* handle = handleRect.Get()) {
        glm::vec2 lo{0, 0}, hi{1, 1};
        lo[axis] = hi[axis] = reversed ? 1 - _value : _value;
        if (handle->AnchorMin() != lo || handle->AnchorMax() != hi) handle->SetAnchors(lo, hi);
    }
}

void Slider::Layout(UiPass& /*pass*/) {
    PlaceParts();
}

RectTransform& Slider::Track() const {
    for (const Ref<RectTransform>* part : {&handleRect, &fillRect})
        if (RectTransform* r = part->Get())
            if (auto* parent = dynamic_cast<RectTransform*>(r->Parent())) return *parent;
    return GetRectTransform();
}

void Slider::FollowPointer(glm::vec2 screen) {
    const RectTransform& track = Track();
    const UiRect r = track.LaidRect();
    const int axis = Vertical(direction) ? 1 : 0;
    // A track with no length would divide by zero below.
    if (r.size[axis] <= 0) return;
    // The track may be scaled or turned on screen, so the share is measured in its own space.
    const glm::vec2 local = track.ScreenAffine().Inverse().Apply(screen);
    float t = (local[axis] - r.min[axis]) / r.size[axis];
    if (Reversed(direction)) t = 1 - t;
    Engine::Current().Guarded(*this, "value change", [&] { SetValue(t); });
}

}  // namespace engine
