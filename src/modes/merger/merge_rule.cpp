#include "modes/merger/merge_rule.h"

#include "modes/merger/mergeable_object.h"
#include "modes/merger/merger_data_so.h"
#include "modes/merger/tile.h"
#include "modes/merger/tiles_base.h"

bool MzMergeRule::Equal(const MzMergeableObject* a, const MzMergeableObject* b) {
    return a && b && a->GetId() == b->GetId();
}

bool MzMergeRule::CanMerge(const MzMergeableObject* a, const MzMergeableObject* b,
                           MzMergerDataSo* table) {
    return Equal(a, b) && table && table->CanMerge(a->GetId().id);
}

std::optional<std::pair<MzTile*, MzTile*>> MzMergeRule::FindPair(
    MzTilesBase& base, const std::function<bool(MzTile& a, MzTile& b)>& also) {
    MzMergerDataSo* table = base.data.get();
    if (!table) return std::nullopt;
    for (std::size_t i = 0; i < base.tiles.size(); ++i) {
        MzTile* a = base.tiles[i].Get();
        if (!a || a->IsEmpty()) continue;
        for (std::size_t j = i + 1; j < base.tiles.size(); ++j) {
            MzTile* b = base.tiles[j].Get();
            if (!b || b->IsEmpty()) continue;
            if (CanMerge(a->MergeableObject(), b->MergeableObject(), table) &&
                (!also || also(*a, *b)))
                return std::pair{a, b};
        }
    }
    return std::nullopt;
}
