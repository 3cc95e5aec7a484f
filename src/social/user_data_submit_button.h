#pragma once
// Stores the profile from the current name and gender choice (pressable only when both are set).

#include "framework/ui_button.h"

class MzUserDataSubmitButton : public MzUIButton {};
