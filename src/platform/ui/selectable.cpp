/*
 * Passes this widget's usability and state tint on through the UI pass, and drops the pressed look
 * on disable.
 */
#include "platform/ui/selectable.h"

#include "platform/ui/ui_pass.h"

namespace engine {

void Selectable::Enter(UiPass& pass) {
    // Stored first, because InteractableInHierarchy on the next line reads it.
    _groupsAllow = pass.state.interactable;
    const bool usable = InteractableInHierarchy();
    pass.state.selectable = this;
    pass.state.selectableInteractable = usable;
    if (transition != SelectableTransition::ColorTint) return;
    const glm::vec4& tint = !usable ? disabledColor : _pressedLook ? pressedColor : normalColor;
    pass.state.tint *= tint;
}

void Selectable::OnDisable() {
    _pressedLook = false;
    UiBehaviour::OnDisable();
}

}  // namespace engine
