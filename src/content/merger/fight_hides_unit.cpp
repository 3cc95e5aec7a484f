/*
 * Switches off a unit's two display objects and its box collider when the Fight event arrives. It
 * listens only while the component is enabled, and nothing here switches them on again.
 */
#include "content/merger/fight_hides_unit.h"

#include "framework/register_event.h"
#include "platform/core/game_object.h"
#include "platform/physics/box_collider.h"

namespace content {

using namespace Mazlo::Tools::Events;
using MzGameSpecificEvents::MzMergerSpecificEvents;

void FightHidesUnit::OnEnable() {
    MzEventStartListening<MzMergerSpecificEvents>(this);
}

void FightHidesUnit::OnDisable() {
    MzEventStopListening<MzMergerSpecificEvents>(this);
}

void FightHidesUnit::OnMzEvent(MzMergerSpecificEvents e) {
    if (e.vexloEvents != MzMergerConstants::Enums::MergerSpecificEvents::Fight) return;
    // Either reference may be left unset: the null check skips it and the other is still hidden.
    for (engine::GameObject* go : {model.Get(), ring.Get()})
        if (go) go->SetActive(false);
    // Nothing to pick up on the board while the fighters play.
    if (auto* box = GetGameObject().GetComponent<engine::BoxCollider>()) box->SetEnabled(false);
}

}  // namespace content
