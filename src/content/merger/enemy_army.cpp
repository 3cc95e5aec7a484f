/*
 * Puts the listed units on their tiles once at start, passing over tiles that are missing or
 * already taken.
 */
#include "content/merger/enemy_army.h"

#include "modes/merger/tile.h"
#include "modes/merger/tiles_base.h"
#include "platform/core/log.h"

namespace content {

void EnemyArmy::OnStart() {
    if (!base) return;
    for (const EnemyUnit& unit : units) {
        // On a base of 15 tiles, indexes 0 to 14 pass; a bad entry is logged and the remaining
        // units still spawn.
        if (unit.tile < 0 || unit.tile >= static_cast<int>(base->tiles.size())) {
            engine::Log::Error("EnemyArmy: the enemy base has no tile {}", unit.tile);
            continue;
        }
        MzTile* tile = base->tiles[static_cast<std::size_t>(unit.tile)].Get();
        if (tile && tile->IsEmpty()) base->SpawnBaseObject(unit.level, *tile);
    }
}

}  // namespace content
