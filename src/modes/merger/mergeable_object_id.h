#pragma once
// Identity of a merge unit: its level and its sport. The unit (MzMergeableObject) names it
// MzMergeableObject::MergeableObjectId; it lives here because stored tile records carry it. The
// zero id (0, 0) marks an empty tile in those records.

#include <cstddef>
#include <cstdint>
#include <functional>

#include "modes/merger/merger_constants.h"
#include "platform/json/json.h"

struct MergeableObjectId {
    // The unit's level; 1 is the level the spawn button creates.
    std::int32_t id = 0;
    Sports sportsType{};

    MergeableObjectId() = default;
    MergeableObjectId(std::int32_t level, Sports sport) : id(level), sportsType(sport) {}

    void SetId(std::int32_t level, Sports sport) {
        id = level;
        sportsType = sport;
    }

    friend bool operator==(const MergeableObjectId&, const MergeableObjectId&) = default;
};
MZ_JSON_RECORD(MergeableObjectId, id, sportsType)

template <>
struct std::hash<MergeableObjectId> {
    std::size_t operator()(const MergeableObjectId& m) const noexcept {
        return std::hash<std::int32_t>{}(m.id) ^
               std::hash<std::int32_t>{}(static_cast<std::int32_t>(m.sportsType));
    }
};
