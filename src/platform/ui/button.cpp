/*
 * Runs the click listeners through the engine's Guarded call, unless the button went inactive
 * during the press.
 */
#include "platform/ui/button.h"

#include "platform/core/engine.h"

namespace engine {

void Button::OnPointerUp(glm::vec2 /*screen*/, bool over) {
    if (!over || !IsActiveAndEnabled()) return;
    Engine::Current().Guarded(*this, "click", [this] { onClick.Invoke(); });
}

}  // namespace engine
