#include "modes/merger/tile_data_saving_system.h"

#include <cstdint>
#include <limits>

#include "modes/merger/json_helper.h"
#include "modes/merger/savable_data_base.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/json/json.h"
#include "platform/store/persistent_store.h"

namespace {

// The unsigned case is tested first, in its own type: read as signed 64-bit, 18446744073709551615
// would become -1 and pass the range test. With both tests 2147483647 is accepted and 2147483648
// refused, so no id is silently narrowed.
bool IsInt32(const engine::Json& j) {
    if (j.is_number_unsigned())
        return j.get<std::uint64_t>() <=
               static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
    if (!j.is_number_integer()) return false;
    const auto v = j.get<std::int64_t>();
    return v >= std::numeric_limits<std::int32_t>::min() &&
           v <= std::numeric_limits<std::int32_t>::max();
}

// An object member that is an object whose named members are all 32-bit integers.
bool HasIntObject(const engine::Json& record, const char* member,
                  std::initializer_list<const char*> fields) {
    auto it = record.find(member);
    if (it == record.end() || !it->is_object()) return false;
    for (const char* field : fields) {
        auto f = it->find(field);
        if (f == it->end() || !IsInt32(*f)) return false;
    }
    return true;
}

// Accepts, for example,
// {"id":{"id":3},"baseId":{"baseId":1,"baseType":0},"isEmpty":true,"mergeableObjectId":{"id":0,"sportsType":0}}.
// The unit's id is required even when isEmpty is true, and further members are ignored.
bool IsTileRecord(const engine::Json& record) {
    if (!record.is_object()) return false;
    auto empty = record.find("isEmpty");
    return HasIntObject(record, "id", {"id"}) &&
           HasIntObject(record, "baseId", {"baseId", "baseType"}) && empty != record.end() &&
           empty->is_boolean() && HasIntObject(record, "mergeableObjectId", {"id", "sportsType"});
}

}  // namespace

void MzTileDataSavingSystem::OnEnable() {
    MzSavableDataBase* base = tilesBase.Get();
    if (!base) {
        engine::Log::Error("MzTileDataSavingSystem on {} has no tile base to store",
                           GetGameObject().Name);
        return;
    }
    base->onGetData.Add(
        this, "GetData",
        [this](TileId id, const std::string& key, std::optional<SavableTileData>& answer) {
            answer = GetData(id, key);
        });
    base->onSetData.Add(
        this, "SaveData",
        [this](const std::string& key, const SavableTileData& data) { SaveData(key, data); });
    base->onRejectedData.Add(this, "OnRejectedData",
                             [this](const std::string& key) { OnRejectedData(key); });
    base->onRestore.Add(this, "OnRestore", [this](const std::string& key, bool starting) {
        OnRestore(key, starting);
    });
    _subscribed = base;
}

void MzTileDataSavingSystem::OnDisable() {
    if (MzSavableDataBase* base = _subscribed.Get()) {
        base->onGetData.Remove(this, "GetData");
        base->onSetData.Remove(this, "SaveData");
        base->onRejectedData.Remove(this, "OnRejectedData");
        base->onRestore.Remove(this, "OnRestore");
    }
    _subscribed = nullptr;
    _batch.reset();
}

std::optional<std::vector<SavableTileData>> MzTileDataSavingSystem::ReadBoard(
    const std::string& text, std::string* error) {
    if (text.empty()) return std::vector<SavableTileData>{};
    std::optional<engine::Json> parsed = engine::ParseJson(text, error);
    if (!parsed) return std::nullopt;
    // Checks each record before the conversion, so that the error can name the bad one, counting
    // from 0. A single bad record refuses the whole board. Any other shape of text goes on to the
    // conversion unchecked.
    if (parsed->is_object()) {
        auto items = parsed->find("items");
        if (items != parsed->end() && items->is_array()) {
            for (std::size_t i = 0; i < items->size(); ++i) {
                if (!IsTileRecord((*items)[i])) {
                    if (error) *error = "item " + std::to_string(i) + " is not a tile record";
                    return std::nullopt;
                }
            }
        }
    }
    return MzJsonHelper::FromJsonValue<SavableTileData>(*parsed, error);
}

std::vector<SavableTileData> MzTileDataSavingSystem::GetData(const std::string& prefName) {
    engine::Store& store = engine::PersistentStore::Get();
    const std::string text = store.GetString(prefName);
    std::string error;
    std::optional<std::vector<SavableTileData>> board = ReadBoard(text, &error);
    if (board) return std::move(*board);
    // The text goes only once it is safe under the other key.
    const std::string aside = KeepAside(prefName);
    // Without the delete, every later read would fail on the same text and copy it aside once more
    // under a new number.
    if (!aside.empty()) store.DeleteKey(prefName);
    engine::Log::Error(
        "The stored board \"{}\" is unreadable ({}); kept it as \"{}\" and started "
        "the board empty",
        prefName, error, aside);
    return {};
}

std::optional<SavableTileData> MzTileDataSavingSystem::GetData(TileId id,
                                                               const std::string& prefName) {
    if (_batch && _batch->key == prefName) {
        const auto it = _batch->byTile.find(id);
        if (it == _batch->byTile.end()) return std::nullopt;
        return _batch->records[it->second];
    }
    for (const SavableTileData& record : GetData(prefName))
        if (record.id == id) return record;
    return std::nullopt;
}

void MzTileDataSavingSystem::SaveData(const std::string& prefName,
                                      const SavableTileData& tileData) {
    if (_batch && _batch->key == prefName) {
        const auto [it, added] = _batch->byTile.emplace(tileData.id, _batch->records.size());
        if (added)
            _batch->records.push_back(tileData);
        else if (_batch->records[it->second] == tileData)
            return;
        else
            _batch->records[it->second] = tileData;
        _batch->changed = true;
        return;
    }
    std::vector<SavableTileData> records = GetData(prefName);
    bool replaced = false;
    for (SavableTileData& record : records) {
        if (record.id == tileData.id) {
            record = tileData;
            replaced = true;
            break;
        }
    }
    if (!replaced) records.push_back(tileData);
    engine::PersistentStore::Get().SetString(prefName, MzJsonHelper::ToJson(records));
}

std::string MzTileDataSavingSystem::KeepAside(const std::string& prefName) {
    engine::Store& store = engine::PersistentStore::Get();
    if (!store.HasKey(prefName)) return {};
    std::string aside = prefName + ".corrupt";
    // Earlier copies are not overwritten: for "Player 1" the keys tried are "Player 1.corrupt",
    // "Player 1.corrupt-2", "Player 1.corrupt-3" and so on.
    for (int n = 2; store.HasKey(aside); ++n) aside = prefName + ".corrupt-" + std::to_string(n);
    // A failed write also returns an empty key, which tells GetData() not to delete the original.
    if (!store.SetString(aside, store.GetString(prefName))) return {};
    return aside;
}

void MzTileDataSavingSystem::OnRestore(const std::string& prefName, bool starting) {
    if (starting) {
        Batch batch;
        batch.key = prefName;
        batch.records = GetData(prefName);
        for (std::size_t i = 0; i < batch.records.size(); ++i)
            batch.byTile.emplace(batch.records[i].id, i);
        _batch = std::move(batch);
        return;
    }
    if (!_batch || _batch->key != prefName) return;
    Batch done = std::move(*_batch);
    _batch.reset();
    if (done.changed)
        engine::PersistentStore::Get().SetString(prefName, MzJsonHelper::ToJson(done.records));
}

void MzTileDataSavingSystem::OnRejectedData(const std::string& prefName) {
    // Only copies: unlike in GetData(), the original key stays in place.
    const std::string aside = KeepAside(prefName);
    if (!aside.empty())
        engine::Log::Info("Kept the stored board \"{}\" as \"{}\"", prefName, aside);
}
