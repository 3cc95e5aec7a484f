#pragma once
// Trace lines of published payloads: the payload's type name and its fields by name. Payload types
// describe their fields with
//
//   void TraceFields(MzTraceJson& fields) const { fields["State"] = MzTraceValue(State); }
//
// MzTraceValue writes enumerations by member name, references to scene objects, transforms and
// components as {"name": object name, "id": instance id} (null once destroyed), vectors as [x, y,
// z], records that have TraceFields as objects and lists as arrays.

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <glm/vec3.hpp>

#include "framework/enum_names.h"
#include "framework/type_name.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/core/trace.h"
#include "platform/core/transform.h"

namespace Mazlo::Tools::Events {

using MzTraceJson = nlohmann::ordered_json;

namespace detail {
MzTraceJson TraceObject(const engine::GameObject* object);

template <class X>
struct RefTarget {
    using type = void;
};
template <class X>
struct RefTarget<engine::Ref<X>> {
    using type = X;
};
template <class X>
struct IsVector : std::false_type {};
template <class X, class A>
struct IsVector<std::vector<X, A>> : std::true_type {};

template <class X>
MzTraceJson TracePointer(const X* p) {
    if (!p) return nullptr;
    if constexpr (std::is_same_v<X, engine::GameObject>)
        return TraceObject(p);
    else if constexpr (std::is_base_of_v<engine::Transform, X> ||
                       std::is_base_of_v<engine::Component, X>)
        return TraceObject(&p->GetGameObject());
    else
        return nullptr;
}
}  // namespace detail

// Readable name of a payload type ("MzLevelStateEvent", "MzRigidBodyEvent<TicTacToeBall>").
template <class T>
const std::string& MzEventTypeName() {
    return MzTypeName<T>();
}

template <class V>
MzTraceJson MzTraceValue(const V& v) {
    if constexpr (MzNamedEnum<V>) {
        return MzEnumName(v);
    } else if constexpr (std::is_enum_v<V>) {
        return static_cast<long long>(v);
    } else if constexpr (std::is_arithmetic_v<V>) {
        return v;
    } else if constexpr (std::is_convertible_v<const V&, std::string_view>) {
        return std::string_view(v);
    } else if constexpr (std::is_same_v<V, glm::vec3>) {
        return MzTraceJson::array({v.x, v.y, v.z});
    } else if constexpr (!std::is_void_v<typename detail::RefTarget<V>::type>) {
        return detail::TracePointer(v.Get());
    } else if constexpr (std::is_pointer_v<V>) {
        return detail::TracePointer(static_cast<const std::remove_pointer_t<V>*>(v));
    } else if constexpr (requires(MzTraceJson & j) { v.TraceFields(j); }) {
        MzTraceJson fields = MzTraceJson::object();
        v.TraceFields(fields);
        return fields;
    } else if constexpr (detail::IsVector<V>::value) {
        MzTraceJson list = MzTraceJson::array();
        for (const auto& item : v) list.push_back(MzTraceValue(item));
        return list;
    } else {
        // Data the trace cannot spell out: its type at least.
        return MzEventTypeName<V>();
    }
}

namespace detail {
template <class T>
[[gnu::cold, gnu::noinline]] void TracePublish(const T& e) {
    MzTraceJson fields = MzTraceJson::object();
    if constexpr (requires(MzTraceJson & j) { e.TraceFields(j); }) e.TraceFields(fields);
    engine::Trace::Write(MzEventTypeName<T>(), fields);
}
}  // namespace detail

}  // namespace Mazlo::Tools::Events
