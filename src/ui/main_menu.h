#pragma once
// The home screen of a level scene: title, Play and the menu's buttons.

#include "ui/ui_panel.h"

class MzMainMenu : public MzUIPanel {};
