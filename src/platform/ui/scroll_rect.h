#pragma once
// A scroll view: its content rectangle moves inside the viewport with the mouse wheel and with
// drags that begin anywhere over it (a press on a button in the list turns into a drag once the
// pointer travels), keeps moving a little after a fling, and stays clamped so the content never
// leaves a gap at either end. What lies outside the viewport is clipped.
//
// The content is a child of the viewport; the viewport is this object or a child of it.

#include <glm/glm.hpp>

#include "platform/core/ref.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_behaviour.h"

namespace engine {

class ScrollRect : public UiBehaviour {
  public:
    Ref<RectTransform> content;
    // Null: this object's rectangle.
    Ref<RectTransform> viewport;
    bool horizontal = false;
    bool vertical = true;
    // Canvas units moved per wheel step.
    float scrollSensitivity = 80;
    bool inertia = true;
    // Share of the fling speed left after one second.
    float decelerationRate = 0.135f;
    // Canvas units per second the content moves by itself after a fling.
    glm::vec2 Velocity{0};

    // 0 shows the content's bottom (left) end, 1 its top (right) end; 1 too when it fits.
    float VerticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float value);
    float HorizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float value);
    bool Dragging() const { return _dragging; }

    void Layout(UiPass& pass) override;
    void Enter(UiPass& pass) override;

  protected:
    void OnUpdate() override;
    void OnDisable() override;

  private:
    friend class UiSystem;
    void BeginDrag();
    void Drag(glm::vec2 screenDelta);
    void EndDrag();
    void Scroll(float steps);
    // Moves the content by `delta` (viewport units) and clamps it.
    void MoveContent(glm::vec2 delta);
    // Moves the content back inside its limits; true for an axis it had to move.
    glm::bvec2 Clamp();
    RectTransform& Viewport() const;
    // Content bounds in viewport space; false, both untouched, with no content or content that is
    // not a direct child of the viewport.
    bool Bounds(UiRect& contentRect, UiRect& viewRect) const;

    Ref<RectTransform> _clipped;
    bool _dragging = false;
    glm::vec2 _dragVelocity{0};
};

}  // namespace engine
