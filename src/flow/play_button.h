#pragma once
// Starts the level from the home screen.

#include "framework/ui_button.h"

class MzPlayButton : public MzUIButton {};
