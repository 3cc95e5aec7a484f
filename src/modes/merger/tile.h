#pragma once
// One tile of a merge base: it holds at most one unit. Every change of its occupant is handed at
// once to its base when the base stores its board (MzSavableDataBase), so the stored board always
// matches the tiles.
//
// Scene wiring: a tile object with an MzTile, below its base's object (hasBase set), its id unique
// within the base, a child transform as placementPosition and, for the drag highlight, an
// MzSelectableObject and a collider the units' search can find.

#include "framework/tile_id.h"
#include "modes/merger/savable_tile_data.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "toolkit/identifiers/identifier_interfaces.h"
#include "toolkit/selection/select_interfaces.h"

#include <glm/vec3.hpp>

namespace engine {
class Transform;
}
class MzSelectableObject;
class MzMergeableObject;
class MzTilesBase;

class MzTile : public engine::Component,
               public IMzIdentifier<::TileId>,
               public IMzSelect,
               public IMzDeselect {
  public:
    using TileId = ::TileId;
    using SavableTileData = ::SavableTileData;

    // Unique within its base: the key of the tile's stored record.
    TileId id;
    // Shows the tile as targeted while a dragged unit hovers over it; optional.
    engine::Ref<MzSelectableObject> selectableObject;
    // Where a unit on this tile stands.
    engine::Ref<engine::Transform> placementPosition;
    // The tile belongs to the nearest base among its own object and its ancestors.
    bool hasBase = false;

    TileId GetId() override { return id; }
    TileId GetId() const { return id; }
    // A tile's id is configured only.
    void SetId(TileId) override {}
    void Select() override;
    void Deselect() override;

    // No occupant, or its occupant is destroyed (or about to be, at the end of this frame).
    bool IsEmpty() const;
    MzMergeableObject* MergeableObject() const { return _mergeableObject.Get(); }
    // Stores the occupant (none allowed), then hands the tile's record to a storing base.
    void SetMergeableObject(MzMergeableObject* occupant);

    // Finds the owning base once, when hasBase is set.
    void Init();
    MzTilesBase* TilesBase() const { return _tilesBase.Get(); }
    SavableTileData GetSavableTileData();
    // Empties the tile (stored at once), then destroys the former occupant.
    void DestroyMergeableObject();
    // The drop point of a dragged unit: the placement transform's mapping applied to its own
    // local position (its world position when that is zero).
    glm::vec3 GetPlacementPosition() const;
    // Lets a Full base become Vacant again once this tile is empty.
    void PerformHouseFullCheck();

  protected:
    void OnStart() override;

  private:
    engine::Ref<MzTilesBase> _tilesBase;
    engine::Ref<MzMergeableObject> _mergeableObject;
};
