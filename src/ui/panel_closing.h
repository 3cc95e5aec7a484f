#pragma once
// Closing a panel with the scale-out of its scale animator, shared by the level-end panels.

#include <functional>

#include "platform/core/ref.h"
#include "ui/do_scale.h"
#include "ui/ui_panel.h"

// The scale animator on the panel's own object or its active children, or none.
MzDoScale* FindPanelScaler(const MzUIPanel& panel);

// Without a live animator `close` runs at once; otherwise after the scale-out, unless the panel
// is gone by then.
void ClosePanelWithScale(MzUIPanel& panel, const engine::Ref<MzDoScale>& scaler,
                         std::function<void()> close);
