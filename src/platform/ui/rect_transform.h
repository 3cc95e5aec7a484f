#pragma once
// The transform of a UI object: a rectangle placed inside its parent's rectangle by anchors (where
// its corners hang on the parent, 0..1 across it), a pivot (the point of its own rectangle that it
// is placed, scaled and turned by, 0..1), the anchored position (pivot offset from the anchor
// point) and the size delta (its size beyond the anchors' span). It derives from Transform and
// keeps the local position in step with those values, so tweens and code that move the transform
// directly keep working: such a move is taken into the anchored position at the next layout.
//
// On a screen-space canvas the world space is the screen: world x, y are pixels from the
// bottom-left corner, so a UI object is put over a screen point with SetPosition({x, y, 0}).
//
//   auto& rt = RectTransform::CreateChild(panel, "Title");
//   rt.SetAnchors({0, 1}, {1, 1});   // stretch along the top edge
//   rt.SetPivot({0.5f, 1});
//   rt.SetSizeDelta({-80, 160});     // 40 units in from each side, 160 high
//   rt.SetAnchoredPosition({0, -60});

#include <array>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/transform.h"

namespace engine {

class GameObject;
class UiBehaviour;

// A rectangle: its lower-left corner and its size.
struct UiRect {
    glm::vec2 min{0};
    glm::vec2 size{0};
    glm::vec2 Max() const { return min + size; }
    glm::vec2 Center() const { return min + size * 0.5f; }
    bool Contains(glm::vec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
};

// A 2D affine map (the UI's view of a transform chain): p -> x * p.x + y * p.y + t.
struct UiAffine {
    glm::vec2 x{1, 0}, y{0, 1}, t{0};
    glm::vec2 Apply(glm::vec2 p) const { return x * p.x + y * p.y + t; }
    UiAffine operator*(const UiAffine& o) const {
        return {x * o.x.x + y * o.x.y, x * o.y.x + y * o.y.y, Apply(o.t)};
    }
    UiAffine Inverse() const;
    // The local map of a transform, flattened onto the XY plane (inline: the UI walks call it for
    // every node, and a returned copy read back whole stalls on its piecewise stores).
    static UiAffine LocalOf(const Transform& t) {
        const glm::vec3& p = t.LocalPosition();
        const glm::vec3& s = t.LocalScale();
        const glm::quat& q = t.LocalRotation();
        if (q.w == 1.0f) return {{s.x, 0}, {0, s.y}, {p.x, p.y}};
        const glm::mat3 r = glm::mat3_cast(q);
        return {glm::vec2(r[0]) * s.x, glm::vec2(r[1]) * s.y, {p.x, p.y}};
    }
    static UiAffine FromMatrix(const glm::mat4& m);
};

enum class RectAxis { Horizontal, Vertical };

class RectTransform : public Transform {
  public:
    explicit RectTransform(GameObject& owner) : Transform(owner, true) {}

    // Creates a child UI object of `parent` (centred, 100 x 100).
    static RectTransform& CreateChild(GameObject& parent, std::string name);
    static RectTransform& CreateChild(Transform& parent, std::string name);

    glm::vec2 AnchorMin() const { return _anchorMin; }
    glm::vec2 AnchorMax() const { return _anchorMax; }
    glm::vec2 Pivot() const { return _pivot; }
    glm::vec2 AnchoredPosition() const;
    glm::vec2 SizeDelta() const { return _sizeDelta; }
    void SetAnchorMin(glm::vec2 v);
    void SetAnchorMax(glm::vec2 v);
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    void SetPivot(glm::vec2 v);
    void SetAnchoredPosition(glm::vec2 v);
    void SetSizeDelta(glm::vec2 v);
    // Makes the rectangle `size` long along `axis` whatever its anchors span.
    void SetSizeWithCurrentAnchors(RectAxis axis, float size);
    // Anchors, pivot, position and size in one go.
    void Set(glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 anchoredPosition,
             glm::vec2 sizeDelta);
    // Fills the parent, inset by `inset` on every side.
    void Stretch(float inset = 0);

    // The rectangle in local space (the pivot at the origin) and its size.
    UiRect Rect() const;
    glm::vec2 Size() const { return Rect().size; }

    // Corners in world space (screen pixels on a screen-space canvas): bottom-left, bottom-right,
    // top-right, top-left.
    std::array<glm::vec3, 4> WorldCorners() const;
    // A screen point in this rectangle's local space (the pivot at the origin); false when the
    // rectangle is squashed flat.
    bool ScreenPointToLocal(glm::vec2 screen, glm::vec2& local) const;
    glm::vec2 LocalToScreenPoint(glm::vec2 local) const;
    bool ContainsScreenPoint(glm::vec2 screen) const;

    // Layout plumbing: where the rectangle sits in `parentRect` (its parent's local rectangle).
    // The UI pass calls it top-down every frame; game code never needs to.
    void ApplyLayout(const UiRect& parentRect);
    // The parent's rectangle, or an empty one at the origin when the parent is no UI object.
    UiRect ParentRect() const;
    // The widgets on this object that are enabled on an active object, in enabling order.
    const std::vector<UiBehaviour*>& Behaviours() const { return _behaviours; }
    void AttachBehaviour(UiBehaviour* b);
    void DetachBehaviour(UiBehaviour* b);
    // What the last UI pass computed: the map to screen pixels and the frame it ran in.
    const UiAffine& ScreenAffine() const { return _screenAffine; }
    void SetScreenAffine(const UiAffine& a) { _screenAffine = a; }
    const UiRect& LaidRect() const { return _rect; }
    // Children are clipped to this rectangle while at least one clip is held (scroll viewports).
    void AddClip() { ++_clips; }
    void RemoveClip() { _clips = _clips > 0 ? _clips - 1 : 0; }
    bool ClipsChildren() const { return _clips > 0; }

  private:
    // Takes a move made through the Transform interface into the anchored position.
    void Absorb() const;
    void EnsureParentRect() const;
    void Place();
    glm::vec2 AnchorPoint(const UiRect& parentRect) const;

    glm::vec2 _anchorMin{0.5f}, _anchorMax{0.5f}, _pivot{0.5f};
    glm::vec2 _sizeDelta{100.0f};
    mutable glm::vec2 _anchoredPosition{0};
    mutable UiRect _parentRect;
    mutable const Transform* _laidParent = nullptr;
    mutable bool _laidOut = false;
    mutable glm::vec3 _placed{0};
    std::vector<UiBehaviour*> _behaviours;
    UiAffine _screenAffine;
    UiRect _rect;
    int _clips = 0;
};

}  // namespace engine
