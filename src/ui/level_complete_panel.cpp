/*
 * Routes its three button handlers into one DisablePanel, which waits for the scale-out when a
 * scaler is found.
 */
#include "ui/level_complete_panel.h"

#include "ui/panel_closing.h"

void MzLevelCompletePanel::OnStart() {
    if (!_doScale) _doScale = FindPanelScaler(*this);
}

void MzLevelCompletePanel::NextButtonPressed() {
    DisablePanel();
}
void MzLevelCompletePanel::RestartButtonPressed() {
    DisablePanel();
}
void MzLevelCompletePanel::HomeButtonPressed() {
    DisablePanel();
}

void MzLevelCompletePanel::DisablePanel() {
    if (!_doScale) _doScale = FindPanelScaler(*this);
    // The qualified call hides the panel through the base; an unqualified one would start the
    // closing again.
    ClosePanelWithScale(*this, _doScale, [this] { MzUIPanel::DisablePanel(); });
}
