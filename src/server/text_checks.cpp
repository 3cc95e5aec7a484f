#include "server/text_checks.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include <fmt/format.h>

namespace mz::server {

namespace {

// The code point at `p` (valid UTF-8) and its length in bytes.
std::uint32_t Decode(const unsigned char* p, int* length) {
    unsigned char c = p[0];
    if (c < 0x80) return *length = 1, c;
    if ((c & 0xE0) == 0xC0) return *length = 2, ((c & 0x1Fu) << 6) | (p[1] & 0x3Fu);
    if ((c & 0xF0) == 0xE0)
        return *length = 3, ((c & 0x0Fu) << 12) | ((p[1] & 0x3Fu) << 6) | (p[2] & 0x3Fu);
    return *length = 4,
           ((c & 0x07u) << 18) | ((p[1] & 0x3Fu) << 12) | ((p[2] & 0x3Fu) << 6) | (p[3] & 0x3Fu);
}

// What kind of unsafe character `cp` is, or null.
const char* UnsafeKind(std::uint32_t cp) {
    if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp <= 0x9F)) return "a control character";
    if (cp == 0x2028 || cp == 0x2029) return "a line separator";
    if ((cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069) || cp == 0x200E ||
        cp == 0x200F || cp == 0x061C)
        return "a bidi control character";
    return nullptr;
}

}  // namespace

std::string UnsafeCharacterIn(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        int length = 1;
        std::uint32_t cp = Decode(p, &length);
        if (const char* kind = UnsafeKind(cp)) return fmt::format("{} (U+{:04X})", kind, cp);
        p += length;
    }
    return {};
}

std::string BoardNameProblem(std::string_view name) {
    if (!IsValidUtf8(name)) return "the board name is not valid UTF-8 text";
    std::size_t characters = 0;
    for (unsigned char c : name)
        if ((c & 0xC0) != 0x80) ++characters;
    if (characters == 0 || characters > kMaxBoardNameCharacters)
        return fmt::format("the board name must be 1 to {} characters", kMaxBoardNameCharacters);
    if (std::string unsafe = UnsafeCharacterIn(name); !unsafe.empty())
        return "the board name holds " + unsafe;
    return {};
}

std::string EscapeForTerminal(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        // A byte that does not start a well-formed character is written as itself in hex.
        const unsigned char lead = *p;
        const std::ptrdiff_t expected = lead < 0x80             ? 1
                                        : (lead & 0xE0) == 0xC0 ? 2
                                        : (lead & 0xF0) == 0xE0 ? 3
                                                                : 4;
        const std::string_view character(reinterpret_cast<const char*>(p),
                                         static_cast<std::size_t>(std::min(end - p, expected)));
        if (!IsValidUtf8(character)) {
            out += fmt::format("\\x{:02X}", lead);
            ++p;
            continue;
        }
        int length = 1;
        std::uint32_t cp = Decode(p, &length);
        if (cp == '\\') {
            out += "\\\\";
        } else if (cp == '\n') {
            out += "\\n";
        } else if (cp == '\t') {
            out += "\\t";
        } else if (cp == '\r') {
            out += "\\r";
        } else if (UnsafeKind(cp)) {
            out += cp < 0x80 ? fmt::format("\\x{:02X}", cp) : fmt::format("\\u{{{:04X}}}", cp);
        } else {
            out.append(reinterpret_cast<const char*>(p), static_cast<std::size_t>(length));
        }
        p += length;
    }
    return out;
}

bool IsValidUtf8(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int length;
        std::uint32_t min;
        std::uint32_t cp;
        if ((c & 0xE0) == 0xC0) {
            // `min` is the lowest code point that needs this length. The bytes C0 80 decode to 0,
            // below 0x80, and are refused as overlong.
            length = 2, min = 0x80, cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            length = 3, min = 0x800, cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            length = 4, min = 0x10000, cp = c & 0x07;
        } else {
            return false;
        }
        // Checked before the continuation bytes are read, so a sequence cut short is not read past
        // the end.
        if (end - p < length) return false;
        for (int i = 1; i < length; ++i) {
            if ((p[i] & 0xC0) != 0x80) return false;
            // Six bits per byte: C3 A9 starts as 3 and becomes 3 * 64 + 0x29 = 0xE9.
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        p += length;
    }
    return true;
}

std::optional<std::int32_t> ParseInt32(std::string_view text) {
    std::string_view digits = text.starts_with('-') ? text.substr(1) : text;
    if (digits.empty()) return std::nullopt;
    for (char c : digits)
        if (c < '0' || c > '9') return std::nullopt;
    std::int32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // With the digits checked, range is what can still fail: 2147483648 is refused, -2147483648
    // accepted.
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<bool> ParseFlag(std::string_view text) {
    auto equals = [&](std::string_view word) {
        if (text.size() != word.size()) return false;
        // Only `text` is folded, so `word` must be lower case. The cast matters because tolower is
        // undefined for negative values.
        for (std::size_t i = 0; i < word.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(text[i])) != word[i]) return false;
        return true;
    };
    if (equals("true")) return true;
    if (equals("false")) return false;
    return std::nullopt;
}

}  // namespace mz::server
