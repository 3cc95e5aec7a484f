#pragma once
// The player's gender on the profile; never None in a stored profile.

#include <array>
#include <cstdint>
#include <string_view>

enum class Gender : std::int32_t { None = 0, Male = 1, Female = 2 };
constexpr auto MzEnumMembers(Gender) {
    return std::array<std::string_view, 3>{"None", "Male", "Female"};
}
