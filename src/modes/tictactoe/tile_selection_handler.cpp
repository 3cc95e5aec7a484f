#include "modes/tictactoe/tile_selection_handler.h"

#include <stdexcept>

#include "framework/register_event.h"
#include "platform/core/game_object.h"
#include "platform/core/unknown_value.h"
#include "toolkit/selection/selectable_object.h"

using namespace Mazlo::Tools::Events;

void TicTacToeTileSelectionHandler::OnEnable() {
    MzEventStartListening<TicTacToeTileSelectionEvent>(this);
}

void TicTacToeTileSelectionHandler::OnDisable() {
    MzEventStopListening<TicTacToeTileSelectionEvent>(this);
}

void TicTacToeTileSelectionHandler::OnMzEvent(TicTacToeTileSelectionEvent e) {
    if (e.InstanceId != GetGameObject().InstanceId()) return;
    MzSelectableObject* look = selectableObject.Get();
    switch (e.Event) {
        case TicTacToeTileSelectionEvents::Select:
            if (look) look->Select();
            return;
        case TicTacToeTileSelectionEvents::Deselect:
            if (look) look->Deselect();
            return;
    }
    engine::ThrowUnknownValue("Event");
}
