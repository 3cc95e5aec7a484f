#include "ui/level_failed_panel_base.h"

#include "flow/home_button.h"
#include "flow/restart_button.h"
#include "framework/register_event.h"

using namespace Mazlo::Tools::Events;

void MzLevelFailedPanelBase::OnEnable() {
    onPanelEnable.Invoke();
    _onRestartButtonPressed.Add(this, &MzLevelFailedPanelBase::RestartButtonPressed);
    _onHomeButtonPressed.Add(this, &MzLevelFailedPanelBase::HomeButtonPressed);
    MzEventStartListening<MzUIButtonEvent>(this);
}

void MzLevelFailedPanelBase::OnDisable() {
    // Runs before the unbinding, so its receivers still find the panel listening.
    onPanelDisable.Invoke();
    _onRestartButtonPressed.Remove(this, &MzLevelFailedPanelBase::RestartButtonPressed);
    _onHomeButtonPressed.Remove(this, &MzLevelFailedPanelBase::HomeButtonPressed);
    MzEventStopListening<MzUIButtonEvent>(this);
}

void MzLevelFailedPanelBase::OnMzEvent(MzUIButtonEvent e) {
    MzUIButton* button = e.ButtonType.Get();
    if (!button) return;
    // Only the button's runtime type counts, so a press of another kind, such as Next, does
    // nothing here.
    if (dynamic_cast<MzRestartButton*>(button))
        _onRestartButtonPressed.Invoke();
    else if (dynamic_cast<MzHomeButton*>(button))
        _onHomeButtonPressed.Invoke();
}
