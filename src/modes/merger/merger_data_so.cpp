/*
 * Answers template queries by level from a map filled on first use. Once the map has entries,
 * later edits to mergerData are not picked up.
 */
#include "modes/merger/merger_data_so.h"

#include <limits>
#include <stdexcept>
#include <string>

void MzMergerDataSo::InitData() {
    if (!_lookup.empty()) return;
    for (const MergerData& entry : mergerData) {
        if (!_lookup.emplace(entry.id, entry.unitTemplate).second) {
            // Cleared so that the next query fails the same way and does not answer from a
            // half-filled map.
            _lookup.clear();
            throw std::invalid_argument("An item with the same key has already been added. Key: " +
                                        std::to_string(entry.id));
        }
    }
}

bool MzMergerDataSo::CanMerge(std::int32_t id) {
    // The limit test comes first because id + 1 would overflow at the largest value. With levels 1
    // to 3 listed, 2 can merge and 3 cannot.
    return id < std::numeric_limits<std::int32_t>::max() && HasTemplate(id + 1);
}

bool MzMergerDataSo::HasTemplate(std::int32_t id) {
    InitData();
    return _lookup.contains(id);
}

const engine::Template& MzMergerDataSo::GetTemplate(std::int32_t id) {
    InitData();
    auto it = _lookup.find(id);
    if (it == _lookup.end())
        throw std::out_of_range("The given key '" + std::to_string(id) +
                                "' was not present in the dictionary.");
    return it->second;
}
