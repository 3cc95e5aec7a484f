#pragma once
// Plays the level again from a level-end panel.

#include "framework/ui_button.h"

class MzRestartButton : public MzUIButton {};
