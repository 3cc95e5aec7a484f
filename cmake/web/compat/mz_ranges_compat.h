#pragma once
// What the game uses of C++20 that emscripten's C++ library (libc++ 13) does not ship yet, with the
// standard's names and meaning: a few range algorithms (projections left out: no caller passes
// one), constant initialisation of a vector, std::bit_cast, and std::to_chars for a double in scientific form (shortest digits that
// read back to the same double, as the standard asks).
#ifdef __cplusplus
#include <version>
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 15000
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <ranges>
#include <type_traits>
#include <utility>

// libc++ 13's std::vector cannot be constant-initialised, so `constinit` (on the event bus's
// per-type channels, which start empty and are first used at run time) is dropped.
#define constinit

namespace std {
#if !defined(__cpp_lib_bit_cast)
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}
#endif
inline to_chars_result to_chars(char* first, char* last, double value, chars_format fmt) {
    char buf[40];
    int n = 0;
    if (fmt == chars_format::scientific) {
        for (int precision = 0; precision <= 17; ++precision) {
            n = std::snprintf(buf, sizeof buf, "%.*e", precision, value);
            if (std::strtod(buf, nullptr) == value) break;
        }
    } else {
        n = std::snprintf(buf, sizeof buf, "%.17g", value);
    }
    if (n < 0 || n > last - first) return {last, errc::value_too_large};
    std::memcpy(first, buf, static_cast<size_t>(n));
    return {first + n, errc{}};
}
}  // namespace std

namespace std::ranges {
namespace mz_compat {
struct AnyOf {
    template <class R, class P>
    bool operator()(R&& r, P pred) const {
        return std::any_of(std::ranges::begin(r), std::ranges::end(r), std::ref(pred));
    }
};
struct AllOf {
    template <class R, class P>
    bool operator()(R&& r, P pred) const {
        return std::all_of(std::ranges::begin(r), std::ranges::end(r), std::ref(pred));
    }
};
struct NoneOf {
    template <class R, class P>
    bool operator()(R&& r, P pred) const {
        return std::none_of(std::ranges::begin(r), std::ranges::end(r), std::ref(pred));
    }
};
struct Find {
    template <class R, class T>
    auto operator()(R&& r, const T& value) const {
        return std::find(std::ranges::begin(r), std::ranges::end(r), value);
    }
};
struct FindIf {
    template <class R, class P>
    auto operator()(R&& r, P pred) const {
        return std::find_if(std::ranges::begin(r), std::ranges::end(r), std::ref(pred));
    }
};
struct MakeHeap {
    template <class R, class C = std::less<>>
    auto operator()(R&& r, C comp = {}) const {
        std::make_heap(std::ranges::begin(r), std::ranges::end(r), std::ref(comp));
        return std::ranges::end(r);
    }
};
struct SortHeap {
    template <class R, class C = std::less<>>
    auto operator()(R&& r, C comp = {}) const {
        std::sort_heap(std::ranges::begin(r), std::ranges::end(r), std::ref(comp));
        return std::ranges::end(r);
    }
};
struct Sort {
    template <class R, class C = std::less<>>
    auto operator()(R&& r, C comp = {}) const {
        std::sort(std::ranges::begin(r), std::ranges::end(r), std::ref(comp));
        return std::ranges::end(r);
    }
};
}  // namespace mz_compat
inline constexpr mz_compat::AnyOf any_of{};
inline constexpr mz_compat::AllOf all_of{};
inline constexpr mz_compat::NoneOf none_of{};
inline constexpr mz_compat::Find find{};
inline constexpr mz_compat::FindIf find_if{};
inline constexpr mz_compat::MakeHeap make_heap{};
inline constexpr mz_compat::SortHeap sort_heap{};
inline constexpr mz_compat::Sort sort{};
}  // namespace std::ranges
#endif
#endif
