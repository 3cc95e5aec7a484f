#pragma once
// Goes on to the next level from the level-complete panel.

#include "framework/ui_button.h"

class MzNextButton : public MzUIButton {};
