#pragma once
// JSON for the game's plain records: members written in declaration order, compact, enumerations
// as integers. Reading is forgiving per member: unknown members are ignored, and a missing member,
// one of the wrong JSON type or one out of its type's range keeps the record's default. Malformed
// text is a reported failure, never an exception that reaches game code.
//
//   struct TileId { int id = 0; };
//   MZ_JSON_RECORD(TileId, id)
//
// MZ_JSON_RECORD goes at namespace scope, in the record's namespace, after the record. Inside a
// class body (class templates, private members) use MZ_JSON_RECORD_MEMBERS instead.

#include <nlohmann/json.hpp>

#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

// Optional members: none is written as null and null reads back as none.
namespace nlohmann {
template <class T>
struct adl_serializer<std::optional<T>> {
    template <class J>
    static void to_json(J& j, const std::optional<T>& value) {
        if (value)
            j = *value;
        else
            j = nullptr;
    }
    template <class J>
    static void from_json(const J& j, std::optional<T>& value) {
        if (j.is_null())
            value.reset();
        else
            value = j.template get<T>();
    }
};
}  // namespace nlohmann

namespace engine {

using Json = nlohmann::ordered_json;

// Parses text; std::nullopt for malformed input (with the parser's message in *error).
std::optional<Json> ParseJson(std::string_view text, std::string* error = nullptr);

// Writes a value as text: compact, or indented by two spaces with `pretty`. Invalid UTF-8 in
// strings is replaced rather than failing.
std::string JsonText(const Json& value, bool pretty = false);

namespace json_detail {

template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {};

template <class T>
struct IsOptional : std::false_type {};
template <class E>
struct IsOptional<std::optional<E>> : std::true_type {};

// Records declared with the macros provide MzJsonRead, found by argument-dependent lookup.
template <class T>
concept Record = requires(const Json& j, T& v) {
    { MzJsonRead(j, v) } -> std::same_as<bool>;
};

// An enumeration with a fixed underlying type (every scoped one) holds any value of that type;
// only such an enumeration can be initialised from its underlying type by braces.
template <class T>
concept FixedEnum = std::is_enum_v<T> && requires(std::underlying_type_t<T> v) {
    T{v};
};

// An enumeration naming its members 0, 1, 2, ... (MzEnumMembers, found by argument-dependent
// lookup).
template <class T>
concept NamedEnum = std::is_enum_v<T> && requires(T e) {
    MzEnumMembers(e).size();
};

// An integer of T's range; false (and `out` untouched) for another type, a fraction or a number
// out of range.
template <class T>
bool ReadInteger(const Json& j, T& out) {
    if (j.is_number_unsigned()) {
        auto v = j.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return false;
        out = static_cast<T>(v);
        return true;
    }
    if (j.is_number_integer()) {
        auto v = j.get<std::int64_t>();
        if constexpr (std::is_signed_v<T>) {
            if (v < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
                v > static_cast<std::int64_t>(std::numeric_limits<T>::max()))
                return false;
        } else {
            if (v < 0 || static_cast<std::uint64_t>(v) > std::numeric_limits<T>::max())
                return false;
        }
        out = static_cast<T>(v);
        return true;
    }
    return false;
}

// Reads one value into `out`; false (and `out` untouched) when the JSON has the wrong type.
template <class T>
bool ReadValue(const Json& j, T& out) {
    if constexpr (std::is_same_v<T, Json>) {
        out = j;
        return true;
    } else if constexpr (Record<T>) {
        return MzJsonRead(j, out);
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) return false;
        out = j.get<bool>();
        return true;
    } else if constexpr (FixedEnum<T>) {
        std::underlying_type_t<T> raw{};
        if (!ReadInteger(j, raw)) return false;
        out = static_cast<T>(raw);
        return true;
    } else if constexpr (std::is_enum_v<T>) {
        // Without a fixed underlying type an enumeration holds only the values of its members'
        // bit range; casting anything else to it is undefined. Its members 0 .. N-1 are safe.
        static_assert(
            NamedEnum<T>,
            "an enumeration read from JSON needs a fixed underlying type or MzEnumMembers");
        if constexpr (NamedEnum<T>) {
            long long raw = -1;
            if (!ReadInteger(j, raw) || raw < 0 ||
                raw >= static_cast<long long>(MzEnumMembers(T{}).size()))
                return false;
            out = static_cast<T>(raw);
            return true;
        }
    } else if constexpr (std::is_integral_v<T>) {
        return ReadInteger(j, out);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!j.is_number()) return false;
        // A finite number past the type's range cannot be converted (undefined for a float).
        const double v = j.get<double>();
        if (v > static_cast<double>(std::numeric_limits<T>::max()) ||
            v < static_cast<double>(std::numeric_limits<T>::lowest()))
            return false;
        out = static_cast<T>(v);
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!j.is_string()) return false;
        out = j.get_ref<const std::string&>();
        return true;
    } else if constexpr (IsOptional<T>::value) {
        if (j.is_null()) {
            out.reset();
            return true;
        }
        typename T::value_type inner{};
        if (!ReadValue(j, inner)) return false;
        out = std::move(inner);
        return true;
    } else if constexpr (IsVector<T>::value) {
        if (!j.is_array()) return false;
        T items;
        items.reserve(j.size());
        for (const auto& element : j) {
            // An element of the wrong type is kept as a default element, like a member.
            typename T::value_type item{};
            ReadValue(element, item);
            items.push_back(std::move(item));
        }
        out = std::move(items);
        return true;
    } else {
        // Anything else goes through the library's own conversion.
        try {
            out = j.get<T>();
            return true;
        } catch (const Json::exception&) {
            return false;
        }
    }
}

template <class T>
void ReadMember(const Json& j, const char* name, T& out) {
    auto it = j.find(name);
    if (it != j.end()) ReadValue(*it, out);
}

}  // namespace json_detail

template <class T>
Json ToJson(const T& value) {
    return Json(value);
}

// Writes a value (usually a record) as compact text, members in declaration order.
template <class T>
std::string ToJsonText(const T& value, bool pretty = false) {
    return JsonText(Json(value), pretty);
}

// Fills `out` from parsed JSON, starting from a default T. False when the top-level value has the
// wrong type (for a record: is not an object); `out` is then left as it was.
template <class T>
bool FromJson(const Json& j, T& out) {
    T value{};
    if (!json_detail::ReadValue(j, value)) return false;
    out = std::move(value);
    return true;
}

// Parses text into `out`. Malformed text or a top-level value of the wrong type returns false with
// a message in *error and leaves `out` as it was.
template <class T>
bool FromJsonText(std::string_view text, T& out, std::string* error = nullptr) {
    auto parsed = ParseJson(text, error);
    if (!parsed) return false;
    if (!FromJson(*parsed, out)) {
        if (error) *error = "JSON value has the wrong type for this record";
        return false;
    }
    return true;
}

}  // namespace engine

// Applies a macro to every argument (up to 256).
#define MZ_JSON_PARENS ()
#define MZ_JSON_EXPAND(...) \
    MZ_JSON_EXPAND4(MZ_JSON_EXPAND4(MZ_JSON_EXPAND4(MZ_JSON_EXPAND4(__VA_ARGS__))))
#define MZ_JSON_EXPAND4(...) \
    MZ_JSON_EXPAND3(MZ_JSON_EXPAND3(MZ_JSON_EXPAND3(MZ_JSON_EXPAND3(__VA_ARGS__))))
#define MZ_JSON_EXPAND3(...) \
    MZ_JSON_EXPAND2(MZ_JSON_EXPAND2(MZ_JSON_EXPAND2(MZ_JSON_EXPAND2(__VA_ARGS__))))
#define MZ_JSON_EXPAND2(...) \
    MZ_JSON_EXPAND1(MZ_JSON_EXPAND1(MZ_JSON_EXPAND1(MZ_JSON_EXPAND1(__VA_ARGS__))))
#define MZ_JSON_EXPAND1(...) __VA_ARGS__
#define MZ_JSON_FOR_EACH(macro, ...) \
    __VA_OPT__(MZ_JSON_EXPAND(MZ_JSON_FOR_EACH_HELPER(macro, __VA_ARGS__)))
#define MZ_JSON_FOR_EACH_HELPER(macro, a1, ...) \
    macro(a1) __VA_OPT__(MZ_JSON_FOR_EACH_AGAIN MZ_JSON_PARENS(macro, __VA_ARGS__))
#define MZ_JSON_FOR_EACH_AGAIN() MZ_JSON_FOR_EACH_HELPER

#define MZ_JSON_WRITE_MEMBER(member) mzJson[#member] = mzValue.member;
#define MZ_JSON_READ_MEMBER(member) \
    ::engine::json_detail::ReadMember(mzJson, #member, mzValue.member);

#define MZ_JSON_RECORD_FUNCTIONS(prefix, Type, ...)                       \
    prefix void to_json(::engine::Json& mzJson, const Type& mzValue) {    \
        mzJson = ::engine::Json::object();                                \
        MZ_JSON_FOR_EACH(MZ_JSON_WRITE_MEMBER, __VA_ARGS__)               \
    }                                                                     \
    prefix bool MzJsonRead(const ::engine::Json& mzJson, Type& mzValue) { \
        if (!mzJson.is_object()) return false;                            \
        MZ_JSON_FOR_EACH(MZ_JSON_READ_MEMBER, __VA_ARGS__)                \
        return true;                                                      \
    }                                                                     \
    prefix void from_json(const ::engine::Json& mzJson, Type& mzValue) {  \
        MzJsonRead(mzJson, mzValue);                                      \
    }

// Declares a record's members for JSON, at namespace scope after the record.
#define MZ_JSON_RECORD(Type, ...) MZ_JSON_RECORD_FUNCTIONS(inline, Type, __VA_ARGS__)
// The same, inside the record's class body.
#define MZ_JSON_RECORD_MEMBERS(Type, ...) MZ_JSON_RECORD_FUNCTIONS(friend, Type, __VA_ARGS__)
