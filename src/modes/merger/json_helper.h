#pragma once
// Arrays of records as JSON text: the array is wrapped in an object with one member `items`,
// written compact (or indented) with the engine's writer, members in declaration order.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/json.h"

class MzJsonHelper {
  public:
    MzJsonHelper() = delete;

    template <class T>
    struct Wrapper {
        std::vector<T> items;
        MZ_JSON_RECORD_MEMBERS(Wrapper, items)
    };

    // The empty text is an empty array. Text that is not JSON, or not an object whose `items` is
    // an array, gives none with the reason in *error.
    template <class T>
    static std::optional<std::vector<T>> FromJson(std::string_view json,
                                                  std::string* error = nullptr) {
        if (json.empty()) return std::vector<T>{};
        std::optional<engine::Json> parsed = engine::ParseJson(json, error);
        if (!parsed) return std::nullopt;
        return FromJsonValue<T>(*parsed, error);
    }
    // The same from parsed JSON.
    template <class T>
    static std::optional<std::vector<T>> FromJsonValue(const engine::Json& json,
                                                       std::string* error = nullptr) {
        auto items = json.is_object() ? json.find("items") : json.end();
        if (!json.is_object() || items == json.end() || !items->is_array()) {
            if (error) *error = "no \"items\" array";
            return std::nullopt;
        }
        Wrapper<T> wrapper;
        engine::FromJson(json, wrapper);
        return std::move(wrapper.items);
    }

    template <class T>
    static std::string ToJson(const std::vector<T>& array, bool prettyPrint = false) {
        Wrapper<T> wrapper{array};
        return engine::ToJsonText(wrapper, prettyPrint);
    }
};
