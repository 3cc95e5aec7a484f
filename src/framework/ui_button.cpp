#include "framework/ui_button.h"

#include "framework/events.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"

void MzUIButton::ActivateButton(bool state) {
    // A button hidden since the scene was built has not been enabled yet: its state is set all
    // the same, so it shows it from the first frame it appears.
    if (!button) button = GetGameObject().GetComponent<engine::Button>();
    if (button) button->SetInteractable(state);
}

void MzUIButton::EnableButton(bool state) {
    GetGameObject().SetActive(state);
}

void MzUIButton::EnableButton() {
    GetGameObject().SetActive(true);
}

void MzUIButton::DisableButton() {
    GetGameObject().SetActive(false);
}

void MzUIButton::Execute() {
    MzUIButtonEvent::Trigger(this);
}
