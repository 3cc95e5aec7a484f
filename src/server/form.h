#pragma once
// Decoding of URL-encoded name=value lists: the query of a fetch and the body of an upload.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mz::server {

class FormFields {
  public:
    // Splits on '&' and '=', turns '+' into a space and decodes %XX escapes. std::nullopt when an
    // escape is broken (a '%' not followed by two hex digits): such a request is refused whole.
    static std::optional<FormFields> Parse(std::string_view text);

    // How often the field occurs; the routes accept exactly one of each.
    int Count(std::string_view name) const;
    // The value of a field that occurs exactly once; none when it is absent or repeated.
    std::optional<std::string_view> Single(std::string_view name) const;

  private:
    std::vector<std::pair<std::string, std::string>> _fields;
};

}  // namespace mz::server
