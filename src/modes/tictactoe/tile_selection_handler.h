/*
 * Reacts to a tile's Select and Deselect events by changing the look of the object in
 * selectableObject.
 */
#pragma once
// Gives a tile its selected look when the player picks it.

#include "framework/event_listener_interface.h"
#include "framework/events/tic_tac_toe_tile_selection_event.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

class MzSelectableObject;

class TicTacToeTileSelectionHandler
    : public engine::Component,
      public Mazlo::Tools::Events::IMzEventListener<TicTacToeTileSelectionEvent> {
  public:
    // May be left unset; the tile's events are then accepted without effect.
    engine::Ref<MzSelectableObject> selectableObject;

    void OnMzEvent(TicTacToeTileSelectionEvent e) override;

  protected:
    void OnEnable() override;
    void OnDisable() override;
};
