#pragma once
// Checks of the text fields a client sends.

#include <cstdint>
#include <optional>
#include <string_view>

namespace mz::server {

// Well-formed UTF-8: no stray continuation bytes, no overlong forms, no surrogates, nothing past
// U+10FFFF.
bool IsValidUtf8(std::string_view text);

// A decimal 32-bit signed integer: an optional '-' and digits, nothing else (no spaces, no '+').
std::optional<std::int32_t> ParseInt32(std::string_view text);

// "true" or "false" in any letter case.
std::optional<bool> ParseFlag(std::string_view text);

}  // namespace mz::server
