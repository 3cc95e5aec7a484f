/*
 * Wraps the JSON library's parsing and writing, turning its parse exceptions into an empty result
 * with an optional message.
 */
#include "platform/json/json.h"

namespace engine {

std::optional<Json> ParseJson(std::string_view text, std::string* error) {
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

std::string JsonText(const Json& value, bool pretty) {
    // An indent of -1 selects the single-line form.
    return value.dump(pretty ? 2 : -1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace engine
