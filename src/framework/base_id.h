#pragma once
// Identity of a tile base: its number within its type. The tile base (merge mode) names these
// MzTilesBase::BaseId and MzTilesBase::BaseType; they live here because payloads carry them.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

#include "framework/event_trace.h"

enum class BaseType : std::int32_t { Player = 0, Allies = 1, Enemy = 2 };
constexpr auto MzEnumMembers(BaseType) {
    return std::array<std::string_view, 3>{"Player", "Allies", "Enemy"};
}

struct BaseId {
    std::int32_t baseId = 0;
    BaseType baseType = BaseType::Player;

    BaseId() = default;
    BaseId(std::int32_t id, BaseType type) : baseId(id), baseType(type) {}

    void SetId(std::int32_t id, BaseType type) {
        baseId = id;
        baseType = type;
    }

    friend bool operator==(const BaseId&, const BaseId&) = default;

    void TraceFields(Mazlo::Tools::Events::MzTraceJson& fields) const {
        fields["baseId"] = baseId;
        fields["baseType"] = Mazlo::Tools::Events::MzTraceValue(baseType);
    }
};

template <>
struct std::hash<BaseId> {
    std::size_t operator()(const BaseId& id) const noexcept {
        return std::hash<std::int32_t>{}(id.baseId) ^
               std::hash<std::int32_t>{}(static_cast<std::int32_t>(id.baseType));
    }
};
