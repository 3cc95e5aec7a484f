/*
 * Switches the game object on and off, and relays the resulting enable and disable callbacks to
 * the panel's delegate lists.
 */
#include "ui/ui_panel.h"

#include "platform/core/game_object.h"

void MzUIPanel::EnablePanel() {
    GetGameObject().SetActive(true);
}

void MzUIPanel::DisablePanel() {
    // Calling an empty std::function throws, so a panel closed without an action needs this test.
    if (ActionJustBeforeDisabling) ActionJustBeforeDisabling();
    GetGameObject().SetActive(false);
    ActionJustBeforeDisabling = nullptr;
}

void MzUIPanel::Activate(bool state) {
    if (state)
        EnablePanel();
    else
        DisablePanel();
}

void MzUIPanel::OnEnable() {
    onPanelEnable.Invoke();
}

void MzUIPanel::OnDisable() {
    onPanelDisable.Invoke();
}
