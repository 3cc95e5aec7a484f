#include "ui/level_complete_panel_base.h"

#include "flow/home_button.h"
#include "flow/next_button.h"
#include "flow/restart_button.h"
#include "framework/register_event.h"

using namespace Mazlo::Tools::Events;

void MzLevelCompletePanelBase::OnEnable() {
    onPanelEnable.Invoke();
    MzEventStartListening<MzUIButtonEvent>(this);
    // Bound through the base's pure virtual, the call still reaches the subclass's override.
    _onNextButtonPressed.Add(this, &MzLevelCompletePanelBase::NextButtonPressed);
    _onRestartButtonPressed.Add(this, &MzLevelCompletePanelBase::RestartButtonPressed);
    _onHomeButtonPressed.Add(this, &MzLevelCompletePanelBase::HomeButtonPressed);
}

void MzLevelCompletePanelBase::OnDisable() {
    onPanelDisable.Invoke();
    MzEventStopListening<MzUIButtonEvent>(this);
    // Each Add in OnEnable needs its Remove here; otherwise handlers could pile up with every
    // showing.
    _onNextButtonPressed.Remove(this, &MzLevelCompletePanelBase::NextButtonPressed);
    _onRestartButtonPressed.Remove(this, &MzLevelCompletePanelBase::RestartButtonPressed);
    _onHomeButtonPressed.Remove(this, &MzLevelCompletePanelBase::HomeButtonPressed);
}

void MzLevelCompletePanelBase::OnMzEvent(MzUIButtonEvent e) {
    MzUIButton* button = e.ButtonType.Get();
    // The event's button reference may be empty; such a press is ignored.
    if (!button) return;
    if (dynamic_cast<MzNextButton*>(button))
        _onNextButtonPressed.Invoke();
    else if (dynamic_cast<MzRestartButton*>(button))
        _onRestartButtonPressed.Invoke();
    else if (dynamic_cast<MzHomeButton*>(button))
        _onHomeButtonPressed.Invoke();
}
