#include "modes/merger/previous_tile.h"

#include <stdexcept>
#include <string>

#include "framework/register_event.h"
#include "modes/merger/tile.h"
#include "platform/core/game_object.h"
#include "platform/core/unknown_value.h"

using namespace Mazlo::Tools::Events;

void MzPreviousTile::OnEnable() {
    MzEventStartListening<MzPreviousTileEvent>(this);
}

void MzPreviousTile::OnDisable() {
    MzEventStopListening<MzPreviousTileEvent>(this);
}

void MzPreviousTile::OnMzEvent(MzPreviousTileEvent e) {
    if (!_tile) _tile = GetGameObject().GetComponent<MzTile>();
    MzTile* tile = _tile.Get();
    if (!tile || e.TileId != tile->GetId()) return;
    switch (e.EventType) {
        case PreviousTileEventType::SetPreviousTile:
            SetPreviousTile(e.PreviousTile);
            return;
        case PreviousTileEventType::SetAgent:
            SetAgent(e.Agent);
            return;
        case PreviousTileEventType::PauseAgent:
            PauseAgent();
            return;
        case PreviousTileEventType::UnPauseAgent:
            UnPauseAgent();
            return;
    }
    engine::ThrowUnknownValue("EventType", e.EventType);
}
