/*
 * Turns four state callbacks of the base into button-check events and decides nothing about the
 * buttons itself.
 */
#include "modes/merger/merger_player_base.h"

#include "framework/events/merger_buttons_handler_event.h"

MzMergerPlayerBase::MzMergerPlayerBase() {
    // The storage key is built from this id, so changing it also changes which stored board is
    // used.
    id = BaseId(1, BaseType::Player);
}

void MzMergerPlayerBase::OnEnable() {
    MzSavableDataBase::OnEnable();
    // Full and no longer full share one handler that passes no state on, so the receiver has to
    // find out the current state itself. The empty pair below works the same way.
    onHouseFull.Add(this, &MzMergerPlayerBase::CheckSpawnButton);
    onNoMoreHouseFull.Add(this, &MzMergerPlayerBase::CheckSpawnButton);
    onEmptyHouse.Add(this, &MzMergerPlayerBase::CheckFightButton);
    onNoMoreEmptyHouse.Add(this, &MzMergerPlayerBase::CheckFightButton);
}

void MzMergerPlayerBase::OnDisable() {
    MzSavableDataBase::OnDisable();
    onHouseFull.Remove(this, &MzMergerPlayerBase::CheckSpawnButton);
    onNoMoreHouseFull.Remove(this, &MzMergerPlayerBase::CheckSpawnButton);
    onEmptyHouse.Remove(this, &MzMergerPlayerBase::CheckFightButton);
    onNoMoreEmptyHouse.Remove(this, &MzMergerPlayerBase::CheckFightButton);
}

void MzMergerPlayerBase::CheckSpawnButton() {
    MzMergerButtonsHandlerEvent::CheckSpawnButton();
}

void MzMergerPlayerBase::CheckFightButton() {
    MzMergerButtonsHandlerEvent::CheckFightButton();
}
