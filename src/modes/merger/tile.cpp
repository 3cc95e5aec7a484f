/*
 * Holds a tile's occupant and keeps its base informed: each change of occupant gives a base of
 * type MzSavableDataBase a fresh record. The base is searched among the ancestors on first need
 * and then kept. When hasBase is false, neither the search nor any call to a base takes place.
 */
#include "modes/merger/tile.h"

#include "modes/merger/mergeable_object.h"
#include "modes/merger/savable_data_base.h"
#include "modes/merger/tiles_base.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "toolkit/selection/selectable_object.h"

void MzTile::OnStart() {
    Init();
}

void MzTile::Init() {
    // Several methods call this because they may run before OnStart, for instance while the base
    // restores its units. Once the base is found, further calls return here.
    if (_tilesBase || !hasBase) return;
    _tilesBase = GetGameObject().GetComponentInParent<MzTilesBase>(true);
}

void MzTile::Select() {
    if (MzSelectableObject* selectable = selectableObject.Get()) selectable->Select();
}

void MzTile::Deselect() {
    if (MzSelectableObject* selectable = selectableObject.Get()) selectable->Deselect();
}

bool MzTile::IsEmpty() const {
    const MzMergeableObject* occupant = _mergeableObject.Get();
    // A unit waiting to be destroyed still exists for a while, but the tile already counts as
    // free.
    return !occupant || occupant->GetGameObject().DestroyQueued();
}

void MzTile::SetMergeableObject(MzMergeableObject* occupant) {
    // Has to be set first, since the record built below reads the occupant from this member.
    _mergeableObject = occupant;
    if (!hasBase) return;
    Init();
    if (auto* savable = dynamic_cast<MzSavableDataBase*>(_tilesBase.Get()))
        savable->SetData(GetSavableTileData());
}

MzTile::SavableTileData MzTile::GetSavableTileData() {
    Init();
    MzTilesBase* base = hasBase ? _tilesBase.Get() : nullptr;
    const bool empty = IsEmpty();
    // The occupant is dereferenced only when IsEmpty was false, which guarantees that it exists.
    return SavableTileData(id, base ? base->GetId() : BaseId{}, empty,
                           empty ? MergeableObjectId{} : _mergeableObject->GetId());
}

void MzTile::DestroyMergeableObject() {
    // Keeps hold of the unit while the tile is cleared. Clearing comes first, so the record handed
    // on already says empty when the unit is destroyed.
    engine::Ref<MzMergeableObject> former = _mergeableObject;
    SetMergeableObject(nullptr);
    if (MzMergeableObject* unit = former.Get()) engine::Destroy(unit->GetGameObject());
}

glm::vec3 MzTile::GetPlacementPosition() const {
    const engine::Transform* placement = placementPosition.Get();
    if (!placement) return GetTransform().Position();
    return placement->TransformPoint(placement->LocalPosition());
}

void MzTile::PerformHouseFullCheck() {
    if (!hasBase) return;
    Init();
    MzTilesBase* base = _tilesBase.Get();
    // Only a base currently marked Full is checked again; in other states the call does nothing.
    if (base && base->State() == BaseState::Full) base->CheckHouseFull();
}
