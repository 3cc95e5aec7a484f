#pragma once
// The panel holding the level label (the merge mode shows and hides it).

#include "ui/ui_panel.h"

class MzLevelInfoPanel : public MzUIPanel {};
