#include "framework/ui_button_base.h"

#include "platform/core/game_object.h"
#include "platform/ui/button.h"

void MzUIButtonBase::SetButton(engine::Button* control) {
    button = control;
}

void MzUIButtonBase::OnEnable() {
    Init();
}

void MzUIButtonBase::Init() {
    if (!button) button = GetGameObject().GetComponent<engine::Button>();
    if (!button) return;
    button->onClick.Add(this, &MzUIButtonBase::Execute);
}

void MzUIButtonBase::OnDisable() {
    if (button) button->onClick.Remove(this, &MzUIButtonBase::Execute);
}
