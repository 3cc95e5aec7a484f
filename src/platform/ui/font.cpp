#include "platform/ui/font.h"

#include <array>

#include "platform/core/log.h"

#ifndef MZ_FONT_DIR
#define MZ_FONT_DIR "/usr/share/fonts/truetype/dejavu"
#endif

namespace engine {

namespace {

// Pixel heights the atlases are baked at; text larger than the last is scaled up from it.
constexpr std::array<float, 6> kBakedSizes{16, 24, 32, 48, 64, 96};

struct StyleCache {
    std::array<FontAtlasPtr, kBakedSizes.size()> atlases;
    bool failed = false;
};

StyleCache& CacheOf(FontStyle style) {
    static StyleCache caches[2];
    return caches[style == FontStyle::Bold ? 1 : 0];
}

std::size_t SlotFor(float pixelSize) {
    for (std::size_t i = 0; i < kBakedSizes.size(); ++i)
        if (pixelSize <= kBakedSizes[i]) return i;
    return kBakedSizes.size() - 1;
}

}  // namespace

std::string Font::Path(FontStyle style) {
    return std::string(MZ_FONT_DIR) +
           (style == FontStyle::Bold ? "/DejaVuSans-Bold.ttf" : "/DejaVuSans.ttf");
}

float Font::BakedSize(float pixelSize) {
    return kBakedSizes[SlotFor(pixelSize)];
}

const FontAtlas* Font::Get(FontStyle style, float pixelSize) {
    StyleCache& cache = CacheOf(style);
    const std::size_t slot = SlotFor(pixelSize);
    if (cache.atlases[slot]) return cache.atlases[slot].get();
    if (cache.failed) return nullptr;
    std::string error;
    cache.atlases[slot] = FontAtlas::Load(Path(style), kBakedSizes[slot], error);
    if (!cache.atlases[slot]) {
        // Text goes blank rather than taking the game down; one line says why.
        cache.failed = true;
        Log::Error("UI text: {}", error);
        return nullptr;
    }
    cache.atlases[slot]->GetTexture()->Name = style == FontStyle::Bold ? "UiFontBold" : "UiFont";
    return cache.atlases[slot].get();
}

}  // namespace engine
