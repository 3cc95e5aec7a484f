#include "modes/merger/tiles_base.h"

#include <stdexcept>
#include <string>

#include "framework/register_event.h"
#include "modes/merger/merger_data_so.h"
#include "modes/merger/tile.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/core/unknown_value.h"

using namespace Mazlo::Tools::Events;

void MzTilesBase::OnEnable() {
    MzEventStartListening<TilesBaseEvent>(this);
}

void MzTilesBase::OnDisable() {
    MzEventStopListening<TilesBaseEvent>(this);
}

void MzTilesBase::OnStart() {
    // A base without tiles counts as empty.
    const std::size_t empty = GetEmptyTilesCount();
    // Tested before the free tiles, since an empty base has those too. With three tiles, none
    // filled gives Empty, two filled Vacant and three Full; Vacant raises no callback here.
    if (GetFilledTilesCount() == 0) {
        baseState = BaseState::Empty;
        onEmptyHouse.Invoke();
    } else if (empty > 0) {
        baseState = BaseState::Vacant;
    } else {
        baseState = BaseState::Full;
        onHouseFull.Invoke();
    }
}

std::size_t MzTilesBase::GetEmptyTilesCount() const {
    std::size_t count = 0;
    // A null entry in the list counts as neither empty nor filled, so the two counts can add up to
    // less than the list's size.
    for (const auto& tile : tiles)
        if (tile && tile->IsEmpty()) ++count;
    return count;
}

std::size_t MzTilesBase::GetFilledTilesCount() const {
    std::size_t count = 0;
    for (const auto& tile : tiles)
        if (tile && !tile->IsEmpty()) ++count;
    return count;
}

MzTile* MzTilesBase::GetEmptyTile() const {
    for (const auto& tile : tiles)
        if (tile && tile->IsEmpty()) return tile.Get();
    return nullptr;
}

void MzTilesBase::ClearTile() {
    for (const auto& tile : tiles)
        if (tile) tile->DestroyMergeableObject();
}

void MzTilesBase::SpawnBaseObject() {
    MzTile* tile = GetEmptyTile();
    if (!tile) return;
    // Spawning comes before the state changes, so an exception from it leaves state and callbacks
    // untouched.
    SpawnBaseObject(1, *tile);
    if (baseState == BaseState::Empty) {
        baseState = BaseState::Vacant;
        onNoMoreEmptyHouse.Invoke();
    }
    // Not an else branch: a base with a single tile can go from Empty through Vacant to Full in
    // one call, raising both callbacks in that order.
    if (baseState == BaseState::Vacant && !GetEmptyTile()) {
        baseState = BaseState::Full;
        onHouseFull.Invoke();
    }
}

engine::GameObject* MzTilesBase::SpawnBaseObject(std::int32_t level, MzTile& tileToSpawn) {
    if (!data)
        throw std::invalid_argument("The tile base " + GetGameObject().Name + " has no unit table");
    const engine::Template& unit = data->GetTemplate(level);
    const engine::Transform& at =
        tileToSpawn.placementPosition ? *tileToSpawn.placementPosition : tileToSpawn.GetTransform();
    return &engine::Instantiate(unit, at.Position(), at.Rotation());
}

void MzTilesBase::CheckHouseFull() {
    if (GetEmptyTile() && baseState == BaseState::Full) {
        baseState = BaseState::Vacant;
        onNoMoreHouseFull.Invoke();
    }
}

void MzTilesBase::OnMzEvent(TilesBaseEvent e) {
    if (e.baseId != id) return;
    switch (e.baseEvent) {
        case TilesBaseEventTypes::SpawnBaseObject:
            SpawnBaseObject();
            return;
    }
    engine::ThrowUnknownValue("baseEvent", e.baseEvent);
}
