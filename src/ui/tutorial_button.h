#pragma once
// A button of the tutorial: a press is a UI button event like any other, then moves the tutorial
// to the next or the previous step.

#include <cstdint>

#include "framework/ui_button.h"

class MzTutorialButton : public MzUIButton {
  public:
    enum class ButtonAction : std::int32_t { Next = 0, Previous = 1 };

    ButtonAction buttonAction = ButtonAction::Next;

  protected:
    void Execute() override;
};
