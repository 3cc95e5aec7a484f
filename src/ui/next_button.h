#pragma once
// Goes on to the next level from the level-complete panel.

#include "ui/ui_button.h"

class MzNextButton : public MzUIButton {};
