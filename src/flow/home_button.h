#pragma once
// Goes back to the home screen from a level-end panel.

#include "framework/ui_button.h"

class MzHomeButton : public MzUIButton {};
