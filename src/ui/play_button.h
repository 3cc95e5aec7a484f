#pragma once
// Starts the level from the home screen.

#include "ui/ui_button.h"

class MzPlayButton : public MzUIButton {};
