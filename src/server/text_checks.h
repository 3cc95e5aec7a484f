#pragma once
// Checks of the text fields a client sends.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mz::server {

// Well-formed UTF-8: no stray continuation bytes, no overlong forms, no surrogates, nothing past
// U+10FFFF.
bool IsValidUtf8(std::string_view text);

// Why `text` (valid UTF-8) cannot be shown to other players as it is: it holds a control character
// (C0 including ESC, DEL, C1), a line or paragraph separator, or a bidi control (embeddings,
// overrides, isolates, marks) that could reorder what is printed after it. Empty when it is fine.
std::string UnsafeCharacterIn(std::string_view text);

// Board names: valid UTF-8 of 1 to 64 characters with nothing UnsafeCharacterIn refuses. Empty
// when fine, else why not.
inline constexpr std::size_t kMaxBoardNameCharacters = 64;
std::string BoardNameProblem(std::string_view name);

// The text with every byte that is not plainly printable written as an escape (\, \n, \xHH,
// \u{XXXX}), so a stored name cannot forge a line or move a terminal's cursor.
std::string EscapeForTerminal(std::string_view text);

// A decimal 32-bit signed integer: an optional '-' and digits, nothing else (no spaces, no '+');
// none for any other text or a number out of range. Never throws.
std::optional<std::int32_t> ParseInt32(std::string_view text);

// "true" or "false" in any letter case.
std::optional<bool> ParseFlag(std::string_view text);

}  // namespace mz::server
