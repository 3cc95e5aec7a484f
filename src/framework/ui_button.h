#pragma once
// The base of every button class: a press publishes MzUIButtonEvent carrying the button, and each
// receiver decides by the button's class whether the press concerns it.

#include "framework/ui_button_base.h"

class MzUIButton : public MzUIButtonBase {
  public:
    void ActivateButton(bool state) override;
    void EnableButton(bool state) override;
    void EnableButton() override;
    void DisableButton() override;

  protected:
    void Execute() override;
};
