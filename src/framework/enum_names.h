#pragma once
// Member names of the game's enumerations, for traces, store keys and log lines. Every enumeration
// whose members run 0, 1, 2, ... declares, next to itself,
//
//   constexpr auto MzEnumMembers(MyEnum) { return std::array<std::string_view, 3>{"A", "B", "C"}; }
//
// which is found by argument-dependent lookup.

#include <array>
#include <string>
#include <string_view>
#include <type_traits>

namespace Mazlo::Tools::Events {

template <class E>
concept MzNamedEnum = std::is_enum_v<E> && requires(E e) {
    MzEnumMembers(e);
};

// The member's name, or its value in decimal when no member has that value.
template <MzNamedEnum E>
std::string MzEnumName(E value) {
    constexpr auto names = MzEnumMembers(E{});
    const auto index = static_cast<long long>(value);
    if (index >= 0 && index < static_cast<long long>(names.size()))
        return std::string(names[static_cast<std::size_t>(index)]);
    return std::to_string(index);
}

}  // namespace Mazlo::Tools::Events
