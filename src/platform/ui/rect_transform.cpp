#include "platform/ui/rect_transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/game_object.h"

namespace engine {

UiAffine UiAffine::Inverse() const {
    const float det = x.x * y.y - y.x * x.y;
    // A flattened map has no inverse. The zero map returned instead sends every point to the
    // origin, so a caller that cares must test for this first.
    if (std::abs(det) < 1e-12f) return {{0, 0}, {0, 0}, {0, 0}};
    const float inv = 1.0f / det;
    UiAffine r;
    r.x = glm::vec2(y.y, -x.y) * inv;
    r.y = glm::vec2(-y.x, x.x) * inv;
    r.t = -(r.x * t.x + r.y * t.y);
    return r;
}

UiAffine UiAffine::FromMatrix(const glm::mat4& m) {
    return {glm::vec2(m[0]), glm::vec2(m[1]), glm::vec2(m[3])};
}

RectTransform& RectTransform::CreateChild(GameObject& parent, std::string name) {
    return parent.CreateChild(std::move(name)).UseTransform<RectTransform>();
}

RectTransform& RectTransform::CreateChild(Transform& parent, std::string name) {
    return CreateChild(parent.GetGameObject(), std::move(name));
}

UiRect RectTransform::ParentRect() const {
    // Plain transforms between UI objects pass their parent's rectangle through.
    for (const Transform* p = Parent(); p; p = p->Parent())
        if (p->IsRectTransform()) return static_cast<const RectTransform*>(p)->Rect();
    return {};
}

// Worked out afresh from the parents up the chain, so it sees a new size at once, while LaidRect
// waits for the next ApplyLayout. With no UI parent the size is just the size delta.
UiRect RectTransform::Rect() const {
    const UiRect parent = ParentRect();
    const glm::vec2 size = (_anchorMax - _anchorMin) * parent.size + _sizeDelta;
    return {-_pivot * size, size};
}

// The pivot picks the point between the anchors. In a parent running from -100 to 100, anchors
// 0.25 and 0.75 lie at -50 and 50; a pivot of 0 takes -50, and 0.5 takes 0.
glm::vec2 RectTransform::AnchorPoint(const UiRect& parentRect) const {
    const glm::vec2 lo = parentRect.min + _anchorMin * parentRect.size;
    const glm::vec2 hi = parentRect.min + _anchorMax * parentRect.size;
    return lo + (hi - lo) * _pivot;
}

void RectTransform::EnsureParentRect() const {
    // First use, or moved under another parent: the local position is now relative to the
    // present parent, so that is the rectangle to read it against.
    if (_laidOut && Parent() == _laidParent) return;
    _parentRect = ParentRect();
    _laidParent = Parent();
    _laidOut = true;
}

void RectTransform::Absorb() const {
    EnsureParentRect();
    const glm::vec3& local = LocalPosition();
    // An exact match with what Place wrote means nobody else moved the object. If it was placed at
    // 10 with an anchored position of 0 and a tween took it to 25, the anchored position becomes
    // 15.
    if (local == _placed) return;
    _anchoredPosition = glm::vec2(local) - AnchorPoint(_parentRect);
    _placed = local;
}

void RectTransform::Place() {
    glm::vec3 local = LocalPosition();
    const glm::vec2 p = AnchorPoint(_parentRect) + _anchoredPosition;
    local.x = p.x;
    local.y = p.y;
    SetLocalPosition(local);
    _placed = local;
}

void RectTransform::ApplyLayout(const UiRect& parentRect) {
    // Must come before the new rectangle is stored. A child moved to 80 beside a right edge of 100
    // is 20 short of it; measured against a new edge at 200 it would seem 120 short, and would not
    // follow the edge.
    Absorb();
    _parentRect = parentRect;
    _laidParent = Parent();
    const glm::vec2 size = (_anchorMax - _anchorMin) * parentRect.size + _sizeDelta;
    _rect = {-_pivot * size, size};
    Place();
}

glm::vec2 RectTransform::AnchoredPosition() const {
    Absorb();
    return _anchoredPosition;
}

void RectTransform::SetAnchorMin(glm::vec2 v) {
    SetAnchors(v, _anchorMax);
}
void RectTransform::SetAnchorMax(glm::vec2 v) {
    SetAnchors(_anchorMin, v);
}

void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    Absorb();
    _anchorMin = min;
    _anchorMax = max;
    Place();
}

// The anchored position is kept, so the rectangle shifts about it: with both anchors on one point,
// going from 0.5 to 0 moves a 100 wide rectangle 50 to the right.
void RectTransform::SetPivot(glm::vec2 v) {
    Absorb();
    _pivot = v;
    Place();
}

void RectTransform::SetAnchoredPosition(glm::vec2 v) {
    Absorb();
    _anchoredPosition = v;
    Place();
}

void RectTransform::SetSizeDelta(glm::vec2 v) {
    Absorb();
    _sizeDelta = v;
    Place();
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
    Absorb();
    const int i = axis == RectAxis::Horizontal ? 0 : 1;
    // Uses the parent's present size, not the remembered one. With anchors 0 and 1 in a 400 wide
    // parent, a size of 300 gives a delta of -100.
    const float span = (_anchorMax[i] - _anchorMin[i]) * ParentRect().size[i];
    _sizeDelta[i] = size - span;
    Place();
}

void RectTransform::Set(glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot,
                        glm::vec2 anchoredPosition, glm::vec2 sizeDelta) {
    Absorb();
    _anchorMin = anchorMin;
    _anchorMax = anchorMax;
    _pivot = pivot;
    _anchoredPosition = anchoredPosition;
    _sizeDelta = sizeDelta;
    Place();
}

void RectTransform::Stretch(float inset) {
    Set({0, 0}, {1, 1}, _pivot, {0, 0}, {-2 * inset, -2 * inset});
}

std::array<glm::vec3, 4> RectTransform::WorldCorners() const {
    const UiRect r = Rect();
    const glm::mat4 m = LocalToWorldMatrix();
    const glm::vec2 lo = r.min, hi = r.Max();
    const auto at = [&](float x, float y) { return glm::vec3(m * glm::vec4(x, y, 0, 1)); };
    return {at(lo.x, lo.y), at(hi.x, lo.y), at(hi.x, hi.y), at(lo.x, hi.y)};
}

bool RectTransform::ScreenPointToLocal(glm::vec2 screen, glm::vec2& local) const {
    const UiAffine toScreen = UiAffine::FromMatrix(LocalToWorldMatrix());
    const float det = toScreen.x.x * toScreen.y.y - toScreen.y.x * toScreen.x.y;
    // Tested here because Inverse would map every screen point to the pivot, and a flat rectangle
    // would then seem to contain them all. `local` is left untouched on failure.
    if (std::abs(det) < 1e-12f) return false;
    local = toScreen.Inverse().Apply(screen);
    return true;
}

glm::vec2 RectTransform::LocalToScreenPoint(glm::vec2 local) const {
    return glm::vec2(LocalToWorldMatrix() * glm::vec4(local, 0, 1));
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screen) const {
    glm::vec2 local;
    return ScreenPointToLocal(screen, local) && Rect().Contains(local);
}

// Adding a behaviour twice keeps its first place in the order. The list holds plain pointers and
// owns nothing.
void RectTransform::AttachBehaviour(UiBehaviour* b) {
    if (std::find(_behaviours.begin(), _behaviours.end(), b) == _behaviours.end())
        _behaviours.push_back(b);
}

void RectTransform::DetachBehaviour(UiBehaviour* b) {
    std::erase(_behaviours, b);
}

}  // namespace engine
