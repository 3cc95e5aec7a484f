#pragma once
// A gender choice on the profile panel.

#include "framework/gender.h"
#include "framework/ui_button.h"

class MzGenderSelectionButton : public MzUIButton {
  public:
    // Set with the scene.
    Gender selectGender = Gender::Male;

    Gender SelectGender() const { return selectGender; }
};
