#pragma once
// Keeps the board of one storing base in the persistent store: all its tile records as one JSON
// text under the base's key ("Player 1"), in the order the tiles were first stored. Every stored
// change in play rewrites the whole text; the base's restore is one batch, read once and written
// once at its end (only when a record changed), so a board of n tiles restores in O(n).
//
// Stored text that is not such a board (not JSON, no "items" array, a record missing a member or
// of the wrong type) is an error line: the text is kept under "<key>.corrupt" (".corrupt-2", ...
// when taken) and the board starts empty. The base reports records it cannot restore the same way.
//
// Scene wiring: on the base's object (or any object enabled with it), tilesBase naming the base.

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "modes/merger/savable_tile_data.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

class MzSavableDataBase;

class MzTileDataSavingSystem : public engine::Component {
  public:
    engine::Ref<MzSavableDataBase> tilesBase;

    // Every record stored under prefName; none stored (or unusable, kept aside) reads as empty.
    std::vector<SavableTileData> GetData(const std::string& prefName);
    // The first stored record of tile `id`, or none.
    std::optional<SavableTileData> GetData(TileId id, const std::string& prefName);
    // Replaces the record of the same tile, or appends it, and stores the whole board.
    void SaveData(const std::string& prefName, const SavableTileData& tileData);
    // Copies the text stored under prefName to the first free "<prefName>.corrupt" key; returns
    // that key (empty when nothing was stored).
    std::string KeepAside(const std::string& prefName);

    // A board text read strictly: none (with the reason in *error) unless it is exactly a board.
    static std::optional<std::vector<SavableTileData>> ReadBoard(const std::string& text,
                                                                 std::string* error = nullptr);

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void OnRejectedData(const std::string& prefName);
    void OnRestore(const std::string& prefName, bool starting);

    // The board of the restore in progress, by tile id (the first record of each tile).
    struct Batch {
        std::string key;
        std::vector<SavableTileData> records;
        std::unordered_map<TileId, std::size_t> byTile;
        bool changed = false;
    };
    std::optional<Batch> _batch;

    // The base subscribed to, so the subscription goes even if tilesBase is changed meanwhile.
    engine::Ref<MzSavableDataBase> _subscribed;
};
