/*
 * Moves a content rectangle inside a viewport by drag, wheel, glide or a set position. These all
 * go through MoveContent, which drops the axes that are switched off and then calls Clamp to keep
 * the content against the view. Layout brings both rectangles up to date and clamps again, since
 * either may have changed size. Drags gather a speed of their own, which EndDrag hands to Velocity
 * for OnUpdate to use up.
 */
#include "platform/ui/scroll_rect.h"

#include <cmath>

#include "platform/core/time.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/ui_pass.h"

namespace engine {

RectTransform& ScrollRect::Viewport() const {
    RectTransform* v = viewport.Get();
    return v ? *v : GetRectTransform();
}

// Gives both rectangles in the viewport's space, which works only when the content is its direct
// child. The sizes are those of the last layout, so a later resize isn't seen until the next one.
bool ScrollRect::Bounds(UiRect& contentRect, UiRect& viewRect) const {
    RectTransform* c = content.Get();
    if (!c || c->Parent() != &Viewport()) return false;
    viewRect = Viewport().LaidRect();
    contentRect = c->LaidRect();
    contentRect.min += glm::vec2(c->LocalPosition());
    return true;
}

glm::bvec2 ScrollRect::Clamp() {
    UiRect c, v;
    if (!Bounds(c, v)) return {false, false};
    glm::vec2 offset{0};
    if (horizontal) {
        // Content that fits is held to the left edge, and below to the top edge. For larger
        // content only a gap is closed: if the view's bottom is at -100 and the content's at -80,
        // it moves down by 20.
        if (c.size.x <= v.size.x || c.min.x > v.min.x)
            offset.x = v.min.x - c.min.x;
        else if (c.Max().x < v.Max().x)
            offset.x = v.Max().x - c.Max().x;
    }
    if (vertical) {
        if (c.size.y <= v.size.y || c.Max().y < v.Max().y)
            offset.y = v.Max().y - c.Max().y;
        else if (c.min.y > v.min.y)
            offset.y = v.min.y - c.min.y;
    }
    // The small tolerance keeps rounding errors from counting as a hit on the edge, which would
    // stop a glide.
    const glm::bvec2 moved{std::abs(offset.x) > 1e-4f, std::abs(offset.y) > 1e-4f};
    if (moved.x || moved.y) {
        RectTransform& rt = *content;
        rt.SetAnchoredPosition(rt.AnchoredPosition() + offset);
        rt.ApplyLayout(v);
        if (moved.x) Velocity.x = 0;
        if (moved.y) Velocity.y = 0;
    }
    return moved;
}

void ScrollRect::Layout(UiPass& pass) {
    RectTransform& view = Viewport();
    // One clip is held at a time, so it has to be taken off the old viewport when another is set.
    if (_clipped.Get() != &view) {
        if (RectTransform* old = _clipped.Get()) old->RemoveClip();
        view.AddClip();
        _clipped = &view;
    }
    RectTransform* c = content.Get();
    if (!c || c->Parent() != &view) return;
    // Bring the viewport and the content (with its own layout) up to date first, so the clamp
    // sees this frame's sizes.
    if (&view != pass.node) {
        if (view.Parent() != pass.node) return;
        view.ApplyLayout(pass.rect);
    }
    // Arrange works from the content's last laid rectangle, so that must be current before it
    // runs. It may resize the content, hence the second ApplyLayout after it.
    c->ApplyLayout(view.LaidRect());
    for (UiBehaviour* b : c->Behaviours())
        if (auto* group = dynamic_cast<LayoutGroup*>(b)) {
            group->Arrange();
            c->ApplyLayout(view.LaidRect());
        }
    Clamp();
}

void ScrollRect::Enter(UiPass& pass) {
    pass.state.scroller = this;
}

void ScrollRect::MoveContent(glm::vec2 delta) {
    RectTransform* c = content.Get();
    if (!c) return;
    if (!horizontal) delta.x = 0;
    if (!vertical) delta.y = 0;
    if (delta == glm::vec2(0)) return;
    c->SetAnchoredPosition(c->AnchoredPosition() + delta);
    Clamp();
}

void ScrollRect::BeginDrag() {
    _dragging = true;
    // A new drag stops content that is still gliding.
    Velocity = glm::vec2(0);
    _dragVelocity = glm::vec2(0);
}

void ScrollRect::Drag(glm::vec2 screenDelta) {
    const UiAffine toLocal = Viewport().ScreenAffine().Inverse();
    // A movement has no position, so only the axes of the map are used and its offset is left out.
    // On a canvas drawn at twice its size, 10 pixels become 5 units.
    const glm::vec2 delta = toLocal.x * screenDelta.x + toLocal.y * screenDelta.y;
    MoveContent(delta);
    const float dt = Time::UnscaledDeltaTime();
    // Averages each new speed with the earlier ones to even out jumps: a steady 600 gives 300,
    // 450, 525 and so on.
    if (dt > 0) _dragVelocity = glm::mix(_dragVelocity, delta / dt, 0.5f);
}

void ScrollRect::EndDrag() {
    _dragging = false;
    Velocity = inertia ? _dragVelocity : glm::vec2(0);
    if (!horizontal) Velocity.x = 0;
    if (!vertical) Velocity.y = 0;
}

void ScrollRect::Scroll(float steps) {
    // Wheel up shows what lies above: the content moves down.
    if (vertical)
        MoveContent({0, -steps * scrollSensitivity});
    else
        MoveContent({steps * scrollSensitivity, 0});
}

void ScrollRect::OnUpdate() {
    if (_dragging || !inertia || Velocity == glm::vec2(0)) return;
    const float dt = Time::UnscaledDeltaTime();
    MoveContent(Velocity * dt);
    // The rate is the share of speed left after one second, whatever the frame rate: at 0.25 the
    // speed halves in half a second. It follows the move, so an axis that Clamp stopped stays at
    // zero.
    Velocity *= std::pow(decelerationRate, dt);
    if (glm::length(Velocity) < 1.0f) Velocity = glm::vec2(0);
}

void ScrollRect::OnDisable() {
    if (RectTransform* old = _clipped.Get()) old->RemoveClip();
    // Forgetting the viewport makes the next Layout take the clip again.
    _clipped = nullptr;
    _dragging = false;
    Velocity = glm::vec2(0);
    UiBehaviour::OnDisable();
}

float ScrollRect::VerticalNormalizedPosition() const {
    UiRect c, v;
    if (!Bounds(c, v)) return 1;
    const float range = c.size.y - v.size.y;
    if (range <= 0) return 1;
    // 1 is the top and 0 the bottom. With content of 500 in a view of 200 the range is 300, and a
    // content top 75 above the view's gives 0.75.
    return glm::clamp(1 - (c.Max().y - v.Max().y) / range, 0.0f, 1.0f);
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
    UiRect c, v;
    if (!Bounds(c, v)) return;
    const float range = c.size.y - v.size.y;
    if (range <= 0) return;
    const float want = (1 - glm::clamp(value, 0.0f, 1.0f)) * range;
    MoveContent({0, want - (c.Max().y - v.Max().y)});
}

float ScrollRect::HorizontalNormalizedPosition() const {
    UiRect c, v;
    if (!Bounds(c, v)) return 0;
    const float range = c.size.x - v.size.x;
    if (range <= 0) return 0;
    return glm::clamp((v.min.x - c.min.x) / range, 0.0f, 1.0f);
}

void ScrollRect::SetHorizontalNormalizedPosition(float value) {
    UiRect c, v;
    if (!Bounds(c, v)) return;
    const float range = c.size.x - v.size.x;
    if (range <= 0) return;
    const float want = glm::clamp(value, 0.0f, 1.0f) * range;
    // Showing what lies further right means moving the content left, hence the minus: with a range
    // of 300, going to 0.5 from 100 already scrolled moves it by -50.
    MoveContent({-(want - (v.min.x - c.min.x)), 0});
}

}  // namespace engine
