#pragma once
// Base of every UI widget (images, texts, buttons, groups, ...). It gives its object a
// RectTransform when created and, while enabled on an active object, sits in that rectangle's list
// of widgets, which the UI pass walks each frame in hierarchy order.

#include "platform/core/component.h"

namespace engine {

class RectTransform;
class UiPass;

class UiBehaviour : public Component {
  public:
    RectTransform& GetRectTransform() const;

    // Steps of the UI pass over this widget's object, in this order for every widget of the object
    // before the pass moves on to the children. `Layout` places and sizes (layout groups, slider
    // parts, scroll clamping); `Group` changes what the subtree inherits (canvas groups); `Enter`
    // claims the subtree's presses and drags (buttons, sliders, fields, scroll views); `Draw` adds
    // quads and takes part in the pointer test.
    virtual void Layout(UiPass& /*pass*/) {}
    virtual void Group(UiPass& /*pass*/) {}
    virtual void Enter(UiPass& /*pass*/) {}
    virtual void Draw(UiPass& /*pass*/) {}

  protected:
    // Subclasses that override these call the base version first.
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    RectTransform* _attached = nullptr;
};

}  // namespace engine
