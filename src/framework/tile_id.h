#pragma once
// Identity of a tile within its base. The tile (merge mode) names it MzTile::TileId; it lives here
// because payloads carry it.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "framework/event_trace.h"

struct TileId {
    std::int32_t id = 0;

    TileId() = default;
    explicit TileId(std::int32_t value) : id(value) {}

    void SetId(std::int32_t value) { id = value; }
    std::string GetName() const { return std::to_string(id); }

    friend bool operator==(const TileId&, const TileId&) = default;

    void TraceFields(Mazlo::Tools::Events::MzTraceJson& fields) const { fields["id"] = id; }
};

template <>
struct std::hash<TileId> {
    std::size_t operator()(const TileId& t) const noexcept {
        return std::hash<std::int32_t>{}(t.id);
    }
};
