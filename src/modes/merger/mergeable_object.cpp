#include "modes/merger/mergeable_object.h"

#include "modes/merger/tile.h"

void MzMergeableObject::SetCurrentTile(MzTile* tile) {
    if (_currentSearchableTile.Get() == tile) return;
    _currentSearchableTile = tile;
    onCurrentTileSelection.Invoke();
}
