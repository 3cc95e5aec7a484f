/*
 * Keeps one table of 32 layer names for the whole program and turns names into layer numbers and
 * bit masks. The lookups, GetMask and SetLayerName share that table, so a rename shows in the next
 * lookup, while masks already built keep their bits.
 */
#include "platform/physics/layer_mask.h"

#include <array>
#include <stdexcept>
#include <string>

namespace engine {

namespace {
// The layers the game's scenes use; the rest are free for content to name.
std::array<std::string, LayerMask::kLayerCount>& Names() {
    // Built on the first call, so lookups made while other statics are being initialised still
    // find a filled table.
    static std::array<std::string, LayerMask::kLayerCount> names = [] {
        std::array<std::string, LayerMask::kLayerCount> n;
        n[0] = "Default";
        n[1] = "Ground";
        n[2] = "Ball";
        n[3] = "Board";
        n[4] = "Units";
        n[5] = "UI";
        return n;
    }();
    return names;
}
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed layers hold an empty string; without this test an empty name would match the first
    // of them.
    if (name.empty()) return -1;
    const auto& names = Names();
    // If two layers carry the same name, the lower number wins.
    for (int i = 0; i < kLayerCount; ++i)
        if (names[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount) return {};
    return Names()[static_cast<std::size_t>(layer)];
}

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    std::uint32_t bits = 0;
    // "Ground" and "Ball" are layers 1 and 2 by default, so they give 2 | 4 = 6. The unsigned 1
    // keeps the shift defined for layer 31.
    for (std::string_view name : names)
        if (const int layer = NameToLayer(name); layer >= 0) bits |= 1u << layer;
    return LayerMask(bits);
}

void LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= kLayerCount)
        throw std::out_of_range("layer " + std::to_string(layer) + " is outside 0..31");
    Names()[static_cast<std::size_t>(layer)] = std::move(name);
}

}  // namespace engine
