/*
 * Connects the level lifecycle to the mode's hooks for as long as the component is enabled.
 * OnDisable undoes each registration made in OnEnable, and the two lists must stay matched.
 */
#include "modes/merger/merger_level_manager_base.h"

#include "framework/register_event.h"

using namespace Mazlo::Tools::Events;

void MzMergerLevelManagerBase::OnEnable() {
    MzLevelManager::OnEnable();
    MzEventStartListening<MzLevelStateEvent>(this);
    // The hook is virtual, so this pointer to the base member still calls the derived class's
    // override.
    onLevelComplete.Add(this, &MzMergerLevelManagerBase::OnLevelComplete);
    onLevelFailed.Add(this, &MzMergerLevelManagerBase::OnLevelFailed);
}

void MzMergerLevelManagerBase::OnDisable() {
    MzLevelManager::OnDisable();
    MzEventStopListening<MzLevelStateEvent>(this);
    onLevelComplete.Remove(this, &MzMergerLevelManagerBase::OnLevelComplete);
    onLevelFailed.Remove(this, &MzMergerLevelManagerBase::OnLevelFailed);
}

void MzMergerLevelManagerBase::OnMzEvent(MzLevelStateEvent e) {
    OnLevelStateChanged(e.State);
}
