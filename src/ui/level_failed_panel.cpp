/*
 * Closes the panel on Restart and Home through one DisablePanel, which searches for a scaler again
 * if none is held.
 */
#include "ui/level_failed_panel.h"

#include "ui/panel_closing.h"

void MzLevelFailedPanel::OnStart() {
    if (!_doScale) _doScale = FindPanelScaler(*this);
}

void MzLevelFailedPanel::RestartButtonPressed() {
    DisablePanel();
}
void MzLevelFailedPanel::HomeButtonPressed() {
    DisablePanel();
}

void MzLevelFailedPanel::DisablePanel() {
    if (!_doScale) _doScale = FindPanelScaler(*this);
    // Names the base version so that the virtual call does not come back here.
    ClosePanelWithScale(*this, _doScale, [this] { MzUIPanel::DisablePanel(); });
}
