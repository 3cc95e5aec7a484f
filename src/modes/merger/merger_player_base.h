#pragma once
// The player's base in a merge level: a storing base, number 1 of the Player type by default (the
// base the spawn button fills), that turns its state changes into button checks: becoming full or
// no longer full re-checks the spawn button, being empty or no longer empty the fight button.
//
// Scene wiring: the player base object carries this base, an MzTileDataSavingSystem naming it and
// the MzMergerButtonsHandler.

#include "modes/merger/savable_data_base.h"

class MzMergerPlayerBase : public MzSavableDataBase {
  public:
    MzMergerPlayerBase();

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void CheckSpawnButton();
    void CheckFightButton();
};
