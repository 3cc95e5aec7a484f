#pragma once
// A tile base that keeps its board across restarts. At start-up it rebuilds its units from the
// stored tile records, and every change of a tile's occupant hands the tile's new record on. The
// base knows only its storage key ("Player 1": type name, a space, its number) and two callbacks;
// the storing component (MzTileDataSavingSystem) subscribes to them.
//
// Restore, in tiles order: a record saying empty leaves the tile empty; a record with a unit
// spawns the unit of that level on the tile (its template decides the sport); a tile without
// record has its current record stored, so a new board is written out tile by tile. The restore is
// one batch (onRestore brackets it): the storing side reads the board once and writes it at most
// once, so it costs in proportion to the tiles. A record
// whose level has no template is an error: the tile stays empty and the stored text is kept
// aside (onRejectedData) before the tile's record is rewritten.
//
// Without a subscribed storing component the base plays with the tiles as configured and stores
// nothing. When the fight starts every unit on the base spawns its fighter through its
// spawnable object, in tiles order.

#include <optional>
#include <string>

#include "framework/event_listener_interface.h"
#include "framework/events/merger_specific_events.h"
#include "modes/merger/savable_tile_data.h"
#include "modes/merger/tiles_base_with_data.h"
#include "platform/core/delegate_list.h"

class MzSavableDataBase
    : public MzTilesBaseWithData<std::optional<SavableTileData>, TileId, SavableTileData>,
      public Mazlo::Tools::Events::IMzEventListener<MzGameSpecificEvents::MzMergerSpecificEvents> {
  public:
    // Asked for the stored record of a tile under a key; the answer goes into the last argument
    // (with several subscribers the last one's answer counts).
    using OnGetData =
        engine::DelegateList<TileId, const std::string&, std::optional<SavableTileData>&>;
    using OnSetData = engine::DelegateList<const std::string&, const SavableTileData&>;
    // The records stored under the key cannot all be used; the text should be kept aside before
    // the base rewrites it.
    using OnRejectedData = engine::DelegateList<const std::string&>;
    // Raised with true before the restore asks for its first record, and with false after its
    // last: the records asked for and handed on in between belong to one batch.
    using OnRestore = engine::DelegateList<const std::string&, bool>;

    OnGetData onGetData;
    OnSetData onSetData;
    OnRejectedData onRejectedData;
    OnRestore onRestore;

    // "Player 1": the type's name, one space, the number.
    std::string StorageKey() const;
    // Rebuilds the units from the stored records (start-up, before the state is computed).
    void Init();

    // The unit is also put on the tile (stored at once) and told its tile.
    engine::GameObject* SpawnBaseObject(std::int32_t level, MzTile& tileToSpawn) override;
    using MzTilesBase::SpawnBaseObject;
    // The stored record of the tile, as the onGetData listeners answer it; none when no listener
    // is set or none knows the tile.
    std::optional<SavableTileData> GetData(TileId tileId) override;
    void SetData(SavableTileData dataToSave) override;
    // Deletes the stored board. Nothing calls it during play.
    void Reset() override;

    // At the fight every unit spawns its fighter, in tiles order.
    void OnMzEvent(MzGameSpecificEvents::MzMergerSpecificEvents e) override;
    using MzTilesBase::OnMzEvent;

  protected:
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void Restore();
    void SpawnFighters();
};
