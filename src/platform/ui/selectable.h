#pragma once
// Base of the widgets the pointer presses (buttons, sliders, input fields). It has the interactable
// flag and tints its whole subtree to show its state: greyed out while not interactable (here or
// through a canvas group above), darker while pressed, plain otherwise.

#include <glm/glm.hpp>

#include "platform/ui/ui_behaviour.h"

namespace engine {

enum class SelectableTransition { None, ColorTint };

class Selectable : public UiBehaviour {
  public:
    SelectableTransition transition = SelectableTransition::ColorTint;
    glm::vec4 normalColor{1, 1, 1, 1};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1};
    glm::vec4 disabledColor{0.6f, 0.6f, 0.6f, 0.6f};

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }
    // Interactable, and allowed by every canvas group above it, as of the last UI pass.
    bool InteractableInHierarchy() const { return _interactable && _groupsAllow; }
    // Held down by the pointer, which is still over it.
    bool IsPressed() const { return _pressedLook; }

    void Enter(UiPass& pass) override;

  protected:
    friend class UiSystem;
    // Pointer steps, called by the UI system only while the widget is interactable.
    virtual void OnPointerDown(glm::vec2 /*screen*/) {}
    // `over`: the pointer is released over this widget, which is still interactable.
    virtual void OnPointerUp(glm::vec2 /*screen*/, bool /*over*/) {}
    // Widgets that follow a held pointer themselves (sliders) keep the press when it moves;
    // for the others a moving press turns into a drag of the scroll view around them.
    virtual bool FollowsPointer() const { return false; }
    virtual void OnPointerMove(glm::vec2 /*screen*/) {}
    void OnDisable() override;

  private:
    bool _interactable = true;
    bool _groupsAllow = true;
    bool _pressedLook = false;
};

}  // namespace engine
