#pragma once
// Goes back to the home screen from a level-end panel.

#include "ui/ui_button.h"

class MzHomeButton : public MzUIButton {};
