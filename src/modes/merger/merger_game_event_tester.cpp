/*
 * Polls the keyboard on each update and does no more than raise events; it holds no reference to a
 * base or a unit, so whatever listens to those events does the work.
 */
#include "modes/merger/merger_game_event_tester.h"

#include "framework/events/merger_specific_events.h"
#include "framework/events/tiles_base_event.h"
#include "platform/core/input.h"

void MzMergerGameEventTester::OnUpdate() {
    if (engine::Input::KeyWentDown(engine::Key::Space)) Fight();
    if (engine::Input::KeyWentDown(engine::Key::N)) SpawnTile();
}

void MzMergerGameEventTester::Fight() {
    MzGameSpecificEvents::MzMergerSpecificEvents::Trigger(
        MzMergerConstants::Enums::MergerSpecificEvents::Fight);
}

void MzMergerGameEventTester::SpawnTile() {
    TilesBaseEvent::Trigger(BaseId(baseId, baseType), TilesBaseEventTypes::SpawnBaseObject);
}
