#pragma once
// Plays the level again from a level-end panel.

#include "ui/ui_button.h"

class MzRestartButton : public MzUIButton {};
