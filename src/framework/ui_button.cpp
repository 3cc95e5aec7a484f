#include "framework/ui_button.h"

#include "framework/events.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"

void MzUIButton::ActivateButton(bool state) {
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
