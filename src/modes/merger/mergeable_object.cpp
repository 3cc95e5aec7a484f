#include "modes/merger/mergeable_object.h"

#include "modes/merger/merge_manager.h"
#include "modes/merger/tile.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "toolkit/input/click_to_hold.h"
#include "toolkit/movement/movable_object.h"
#include "toolkit/search/searchable_object.h"
#include "toolkit/selection/selectable_object.h"

void MzMergeableObject::OnEnable() {
    MzClickToHold::onSelection.Add(this, &MzMergeableObject::OnSelection);
    MzClickToHold::onUpdate.Add(this, &MzMergeableObject::OnUpdate);
    MzClickToHold::onRelease.Add(this, &MzMergeableObject::OnRelease);
}

void MzMergeableObject::OnDisable() {
    MzClickToHold::onSelection.Remove(this, &MzMergeableObject::OnSelection);
    MzClickToHold::onUpdate.Remove(this, &MzMergeableObject::OnUpdate);
    MzClickToHold::onRelease.Remove(this, &MzMergeableObject::OnRelease);
}

void MzMergeableObject::SetCurrentTile(MzTile* tile) {
    // OnUpdate passes the same tile again for as long as the unit hovers over it; this return
    // keeps the listeners from being called each time.
    if (_currentSearchableTile.Get() == tile) return;
    _currentSearchableTile = tile;
    onCurrentTileSelection.Invoke();
}

void MzMergeableObject::OnSelection(engine::GameObject* go) {
    if (!IsOwn(go)) return;
    if (MzSelectableObject* selectable = selectableObject.Get()) selectable->Select();
    // Remembered before the current tile is cleared, because ReturnToPickUpTile needs it. Emptying
    // the tile now also lets it pass the IsEmpty test there if the unit comes back.
    _tileAtPickUp = _currentSearchableTile;
    if (MzTile* tile = _tileAtPickUp.Get()) tile->SetMergeableObject(nullptr);
    SetCurrentTile(nullptr);
}

void MzMergeableObject::OnUpdate(engine::GameObject* go, glm::vec3 worldPos) {
    if (!IsOwn(go)) return;
    if (MzMovableObject* mover = movableObject.Get()) mover->Move(worldPos);
    MzSearchableObject* search = searchableObject.Get();
    if (!search) return;
    engine::GameObject* found = search->Search();
    MzTile* tile = found ? found->GetComponent<MzTile>() : nullptr;
    MzTile* current = _currentSearchableTile.Get();
    if (!tile) {
        // Off the board (or over a unit it cannot take): a drop here goes back home, not to the
        // last tile passed over.
        if (current) current->Deselect();
        SetCurrentTile(nullptr);
        return;
    }
    if (current && current != tile) current->Deselect();
    tile->Select();
    SetCurrentTile(tile);
    if (!_firstSearchableTile) _firstSearchableTile = _currentSearchableTile;
}

void MzMergeableObject::OnRelease(engine::GameObject* go, glm::vec3 /*worldPos*/) {
    if (!IsOwn(go)) return;
    if (MzSelectableObject* selectable = selectableObject.Get()) selectable->Deselect();
    MzTile* current = _currentSearchableTile.Get();
    if (!current) {
        // Released before any tile was found (a tap): the unit stays on its tile.
        ReturnToPickUpTile();
        return;
    }
    current->Deselect();
    // The glide starts before it is known whether the tile is taken; a refused merge then asks for
    // a second glide, back to the pick-up tile.
    GlideTo(*current);
    if (MzTile* first = _firstSearchableTile.Get(); first && first != current) {
        // Only this unit's own claim is cleared: another unit standing there keeps its tile.
        MzMergeableObject* occupant = first->MergeableObject();
        if (!occupant || occupant == this) first->SetMergeableObject(nullptr);
        _firstSearchableTile = nullptr;
    }
    MzMergeableObject* other = current->IsEmpty() ? nullptr : current->MergeableObject();
    if (other && other != this) {
        MzMergeManager* manager = MzMergeManager::Instance();
        if (!manager) engine::Log::Error("The level has no MzMergeManager: units cannot merge");
        // After a merge this unit has been replaced, so it must return here and not claim the tile
        // below. A missing manager is treated like a refused merge.
        if (manager && manager->Merge(&GetGameObject(), &other->GetGameObject())) return;
        ReturnToPickUpTile();
        return;
    }
    current->SetMergeableObject(this);
    // Landing on the pick-up tile fills no additional tile, so the full-house check is left out
    // then.
    if (current != _tileAtPickUp.Get() && current->hasBase) current->PerformHouseFullCheck();
    _tileAtPickUp = nullptr;
}

void MzMergeableObject::ReturnToPickUpTile() {
    MzTile* home = _tileAtPickUp.Get();
    _tileAtPickUp = nullptr;
    if (MzTile* current = _currentSearchableTile.Get()) current->Deselect();
    // If the pick-up tile is unset or occupied, the unit ends with no current tile and no glide,
    // which keeps it from overwriting another unit's claim.
    if (!home || !home->IsEmpty()) {
        SetCurrentTile(nullptr);
        return;
    }
    SetCurrentTile(home);
    home->SetMergeableObject(this);
    GlideTo(*home);
}

void MzMergeableObject::GlideTo(MzTile& tile) {
    if (MzMovableObject* mover = movableObject.Get())
        mover->Move(tile.GetPlacementPosition(), true);
}
