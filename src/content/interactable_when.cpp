#include "content/interactable_when.h"

#include "platform/core/game_object.h"
#include "framework/ui_button.h"

namespace content {

void InteractableWhen::OnStart() {
    if (!condition) return;
    if (auto* button = GetGameObject().GetComponent<MzUIButton>())
        button->ActivateButton(condition());
}

}  // namespace content
