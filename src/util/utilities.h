#pragma once
// Stateless helpers shared by the whole game: number abbreviation for counters, the username text
// checks, a smooth curve through four points, filtering and sorting of scene objects, the material
// shortcuts of selection highlighting, and the shared wait objects of timed routines.

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <ranges>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/game_object.h"
#include "platform/core/routine.h"
#include "platform/core/transform.h"
#include "platform/render/material.h"
#include "platform/render/material_property_block.h"
#include "platform/render/texture.h"

class MzUtilities {
  public:
    MzUtilities() = delete;

    // 1.5K, 2.15B, 1000K: thousands steps of K, M, B, T, Q, Qt, S, St, O, N, D (the last one
    // absorbs anything larger), two decimals rounded half to even, no trailing zeros. Negative
    // values are never abbreviated. Only 32-bit integers, floats and doubles are numbers here;
    // anything else throws std::invalid_argument "Unsupported number type.".
    template <class T>
    static std::string ConvertNumberToShorthand(T number) {
        if constexpr (std::is_same_v<T, std::int32_t> || std::is_same_v<T, float> ||
                      std::is_same_v<T, double>) {
            return Shorthand(static_cast<double>(number));
        } else {
            (void)number;
            throw std::invalid_argument("Unsupported number type.");
        }
    }

    // a + b held at the ends of the 32-bit range: counters and balances stop there instead of
    // wrapping to the other end.
    static constexpr std::int32_t SaturatingAdd(std::int32_t a, std::int64_t b) {
        const std::int64_t sum = std::int64_t{a} + b;
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, INT32_MIN, INT32_MAX));
    }

    // Text checks over ASCII letters (A-Z, a-z); any other letter counts as a non-letter.
    static bool ContainSpaces(std::string_view str);  // any whitespace character
    static bool ContainLetters(std::string_view str);
    static bool ContainOnlyLetters(std::string_view str);  // non-empty, letters only
    static bool StartsWithLetter(std::string_view str);
    static std::string ExtractLetters(std::string_view input);

    // Point at t (clamped to 0..1) on the curve from positions[0] to positions[3] shaped by
    // positions[1] and positions[2]; further entries are ignored. Fewer than 4 positions throw
    // std::out_of_range.
    static glm::vec3 CalculateBezierPoint(std::span<const glm::vec3> positions, float t);

    // The objects whose tag equals `tag`, each once, in order of first occurrence.
    static std::vector<engine::GameObject*> TagFilter(std::span<engine::GameObject* const> objects,
                                                      std::string_view tag);
    // True unless the price is above the player's current points.
    static bool PointsFilter(float requiredPoints);
    // Sorts `objects` nearest to the reference point first, and returns them in that order.
    static std::vector<engine::GameObject*> SortByDistance(std::span<engine::GameObject*> objects,
                                                           const engine::Transform& referencePoint);

    // Sorts any indexable list in place by a comparison giving <0, 0 or >0. Not stable. A
    // comparison that contradicts itself gives some order, never a fault.
    template <class List, class Comparison>
    static void Sort(List& list, Comparison comparison) {
        auto before = [&comparison](const auto& a, const auto& b) { return comparison(a, b) < 0; };
        if constexpr (std::ranges::random_access_range<List&>) {
            // Heap sort stays inside the range whatever the comparison says.
            std::ranges::make_heap(list, before);
            std::ranges::sort_heap(list, before);
        } else {
            using Item = std::remove_cvref_t<decltype(list[0])>;
            std::vector<Item> items;
            const auto count = static_cast<std::size_t>(list.size());
            items.reserve(count);
            for (std::size_t i = 0; i < count; ++i) items.push_back(list[i]);
            Sort(items, comparison);
            for (std::size_t i = 0; i < count; ++i) list[i] = items[i];
        }
    }

    // Material shortcuts: read from a material, write into a renderer's property block.
    static engine::TexturePtr GetBaseTexture(const engine::Material& mat);
    static engine::TexturePtr GetEmissionTexture(const engine::Material& mat);
    static glm::vec4 GetBaseColor(const engine::Material& mat);
    static glm::vec4 GetEmissionColor(const engine::Material& mat);
    // The largest of red, green and blue of the emission colour.
    static float GetEmissionIntensity(const engine::Material& mat);
    static bool IsEmissionEnabled(const engine::Material& mat);
    static bool IsEmissionEnabled(const engine::MaterialPropertyBlock& matPropBlock);
    static void SetBaseTexture(engine::MaterialPropertyBlock& matPropBlock, engine::TexturePtr tex);
    static void SetEmissionTexture(engine::MaterialPropertyBlock& matPropBlock,
                                   engine::TexturePtr tex);
    static void SetBaseColor(engine::MaterialPropertyBlock& matPropBlock, const glm::vec4& clr);
    static void SetEmissionColor(engine::MaterialPropertyBlock& matPropBlock, const glm::vec4& clr);
    static void EnableEmission(engine::MaterialPropertyBlock& matPropBlock);
    static void DisableEmission(engine::MaterialPropertyBlock& matPropBlock);

    // The shared wait for exactly that duration, in scaled game time or in real time:
    //   co_await *MzUtilities::GetWaitForSeconds(0.5f);
    static std::shared_ptr<const engine::WaitForSeconds> GetWaitForSeconds(float waitTime);
    static std::shared_ptr<const engine::WaitForSecondsRealtime> GetWaitForSecondsRealtime(
        float waitTime);
    // Entries held by the two caches (see wait_cache.h for the bound).
    static std::size_t CachedWaitCount();
    static std::size_t CachedWaitRealtimeCount();

  private:
    static std::string Shorthand(double value);
};
