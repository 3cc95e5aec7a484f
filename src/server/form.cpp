#include "server/form.h"

namespace mz::server {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<std::string> Decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            out.push_back(' ');
        } else if (c == '%') {
            // Both digits must lie within the text: in "a%4" the '%' is at 1 and 1 + 2 reaches the
            // size 3, so decoding fails.
            if (i + 2 >= text.size()) return std::nullopt;
            int high = HexDigit(text[i + 1]);
            int low = HexDigit(text[i + 2]);
            if (high < 0 || low < 0) return std::nullopt;
            // For example, "%4A" gives 4 * 16 + 10 = 74, the letter J.
            out.push_back(static_cast<char>(high * 16 + low));
            i += 2;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

}  // namespace

std::optional<FormFields> FormFields::Parse(std::string_view text) {
    FormFields form;
    while (!text.empty()) {
        auto end = text.find('&');
        std::string_view pair = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (pair.empty()) continue;
        auto eq = pair.find('=');
        auto name = Decode(pair.substr(0, eq));
        auto value =
            Decode(eq == std::string_view::npos ? std::string_view{} : pair.substr(eq + 1));
        if (!name || !value) return std::nullopt;
        form._fields.emplace_back(std::move(*name), std::move(*value));
    }
    return form;
}

int FormFields::Count(std::string_view name) const {
    int count = 0;
    for (const auto& field : _fields)
        if (field.first == name) ++count;
    return count;
}

std::optional<std::string_view> FormFields::Single(std::string_view name) const {
    const std::string* found = nullptr;
    for (const auto& field : _fields) {
        if (field.first != name) continue;
        if (found) return std::nullopt;
        found = &field.second;
    }
    if (!found) return std::nullopt;
    // The view points into `_fields`, so it must not be used after this object is gone.
    return std::string_view(*found);
}

}  // namespace mz::server
