#pragma once
// After a switch that names every value of an enumeration: a value outside the enumeration (a
// number cast to it) is the caller's bug, reported as std::out_of_range naming the parameter.
//
//   switch (state) {
//       case MzLevelState::Start: Begin(); return;
//       case MzLevelState::End: Finish(); return;
//   }
//   engine::ThrowUnknownValue("state", state);   // message "state 7"
//
// The switch has no `default:`, so -Wswitch (on with -Wall) reports a value left out when the
// enumeration grows; this call covers only what no enumerator names.

#include <stdexcept>
#include <string>
#include <type_traits>

namespace engine {

// Throws std::out_of_range(name).
[[noreturn]] void ThrowUnknownValue(const char* name);
// Throws std::out_of_range(name + " " + value).
[[noreturn]] void ThrowUnknownValue(const char* name, long long value);

template <class E>
requires std::is_enum_v<E>
[[noreturn]] void ThrowUnknownValue(const char* name, E value) {
    const auto number = static_cast<long long>(static_cast<std::underlying_type_t<E>>(value));
    throw std::out_of_range(std::string(name) + " " + std::to_string(number));
}

}  // namespace engine
