#include "content/interactable_when.h"

#include "framework/ui_button.h"
#include "platform/core/game_object.h"

namespace content {

void InteractableWhen::OnStart() {
    if (!condition) return;
    if (auto* button = GetGameObject().GetComponent<MzUIButton>())
        button->ActivateButton(condition());
}

}  // namespace content
