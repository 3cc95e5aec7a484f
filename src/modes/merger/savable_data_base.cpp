#include "modes/merger/savable_data_base.h"

#include <stdexcept>

#include "flow/constants.h"
#include "framework/enum_names.h"
#include "framework/register_event.h"
#include "modes/merger/mergeable_object.h"
#include "modes/merger/merger_data_so.h"
#include "modes/merger/tile.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/unknown_value.h"
#include "platform/store/persistent_store.h"
#include "toolkit/spawn/spawnable_object.h"

using namespace Mazlo::Tools::Events;
using MzGameSpecificEvents::MzMergerSpecificEvents;
using MzMergerConstants::Enums::MergerSpecificEvents;

void MzSavableDataBase::OnStart() {
    // Runs before the base class's start, which would otherwise see the board without its restored
    // units.
    Init();
    MzTilesBase::OnStart();
}

void MzSavableDataBase::OnEnable() {
    MzTilesBase::OnEnable();
    MzEventStartListening<MzMergerSpecificEvents>(this);
}

void MzSavableDataBase::OnDisable() {
    MzTilesBase::OnDisable();
    MzEventStopListening<MzMergerSpecificEvents>(this);
}

std::string MzSavableDataBase::StorageKey() const {
    return MzConstants::MzData::BoardKey(MzEnumName(id.baseType), id.baseId);
}

void MzSavableDataBase::Init() {
    const std::string key = StorageKey();
    onRestore.Invoke(key, true);
    Restore();
    onRestore.Invoke(key, false);
}

void MzSavableDataBase::Restore() {
    bool keptAside = false;
    for (const auto& tileRef : tiles) {
        MzTile* tile = tileRef.Get();
        if (!tile) continue;
        const std::optional<SavableTileData> record = GetData(tile->GetId());
        if (!record) {
            SetData(tile->GetSavableTileData());
            continue;
        }
        if (record->isEmpty) continue;
        const std::int32_t level = record->mergeableObjectId.id;
        if (!data || !data->HasTemplate(level)) {
            const std::string key = StorageKey();
            engine::Log::Error(
                "The stored board \"{}\" puts a level {} unit on tile {}, but no unit of that "
                "level "
                "exists; the tile starts empty",
                key, level, tile->GetId().GetName());
            if (!keptAside) onRejectedData.Invoke(key);
            keptAside = true;
            SetData(tile->GetSavableTileData());
            continue;
        }
        SpawnBaseObject(level, *tile);
    }
}

engine::GameObject* MzSavableDataBase::SpawnBaseObject(std::int32_t level, MzTile& tileToSpawn) {
    engine::GameObject* copy = MzTilesBase::SpawnBaseObject(level, tileToSpawn);
    if (auto* unit = copy->GetComponent<MzMergeableObject>()) {
        unit->SetCurrentTile(&tileToSpawn);
        // The tile builds and hands on its record inside this call, so no separate save is needed.
        // An object without an MzMergeableObject is still returned, but the tile does not learn of
        // it.
        tileToSpawn.SetMergeableObject(unit);
    }
    return copy;
}

std::optional<SavableTileData> MzSavableDataBase::GetData(TileId tileId) {
    std::optional<SavableTileData> answer;
    // An empty answer means either that nobody was asked or that no record was found; callers
    // cannot tell the two apart.
    if (onGetData.Empty()) return answer;
    onGetData.Invoke(tileId, StorageKey(), answer);
    return answer;
}

void MzSavableDataBase::SetData(SavableTileData dataToSave) {
    if (onSetData.Empty()) return;
    onSetData.Invoke(StorageKey(), dataToSave);
}

void MzSavableDataBase::Reset() {
    engine::PersistentStore::Get().DeleteKey(StorageKey());
}

void MzSavableDataBase::OnMzEvent(MzMergerSpecificEvents e) {
    switch (e.vexloEvents) {
        case MergerSpecificEvents::Fight:
            SpawnFighters();
            return;
        case MergerSpecificEvents::SpawnMergeableObject:
            return;
    }
    engine::ThrowUnknownValue("vexloEvents", e.vexloEvents);
}

void MzSavableDataBase::SpawnFighters() {
    for (const auto& tileRef : tiles) {
        MzTile* tile = tileRef.Get();
        // IsEmpty is also true for a unit queued for destruction, so such a unit sends no fighter.
        // Past this test the unit pointer is not null.
        if (!tile || tile->IsEmpty()) continue;
        MzMergeableObject* unit = tile->MergeableObject();
        // A unit without a spawner is logged and the loop goes on, so the remaining units still
        // fight.
        if (MzSpawnableObject* spawner = unit->SpawnableObject())
            spawner->Spawn();
        else
            engine::Log::Error("The unit {} on tile {} of {} has no fighter to spawn",
                               unit->GetGameObject().Name, tile->GetId().GetName(), StorageKey());
    }
}
