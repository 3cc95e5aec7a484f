#pragma once
// The stored record of one tile: which tile, of which base, and which unit stands on it. A base's
// records are kept together as one JSON text (see MzTileDataSavingSystem); members are written in
// exactly this order, enumerations as integers:
//
//   {"id":{"id":0},"baseId":{"baseId":1,"baseType":0},"isEmpty":false,
//    "mergeableObjectId":{"id":2,"sportsType":10}}
//
// The tile (MzTile) names it MzTile::SavableTileData.

#include "framework/base_id.h"
#include "framework/tile_id.h"
#include "modes/merger/mergeable_object_id.h"
#include "platform/json/json.h"

MZ_JSON_RECORD(TileId, id)
MZ_JSON_RECORD(BaseId, baseId, baseType)

struct SavableTileData {
    ::TileId id;
    // The tile's base, or the zero id for a tile without base.
    ::BaseId baseId;
    bool isEmpty = false;
    // The unit on the tile, or the zero id when the tile is empty.
    ::MergeableObjectId mergeableObjectId;

    SavableTileData() = default;
    SavableTileData(::TileId tile, ::BaseId base, bool empty, ::MergeableObjectId unit)
        : id(tile), baseId(base), isEmpty(empty), mergeableObjectId(unit) {}

    friend bool operator==(const SavableTileData&, const SavableTileData&) = default;
};
MZ_JSON_RECORD(SavableTileData, id, baseId, isEmpty, mergeableObjectId)
