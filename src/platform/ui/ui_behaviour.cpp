/*
 * Ties a widget to its object's rectangle while enabled.
 */
#include "platform/ui/ui_behaviour.h"

#include "platform/core/game_object.h"
#include "platform/ui/rect_transform.h"

namespace engine {

RectTransform& UiBehaviour::GetRectTransform() const {
    return GetGameObject().UseTransform<RectTransform>();
}

void UiBehaviour::OnCreate() {
    GetGameObject().UseTransform<RectTransform>();
}

void UiBehaviour::OnEnable() {
    // Remembered so that OnDisable detaches from this very rectangle, without asking the object
    // for its transform again.
    _attached = &GetGameObject().UseTransform<RectTransform>();
    _attached->AttachBehaviour(this);
}

void UiBehaviour::OnDisable() {
    if (_attached) _attached->DetachBehaviour(this);
    // Cleared so that a repeated disable does nothing.
    _attached = nullptr;
}

}  // namespace engine
