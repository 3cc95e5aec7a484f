/*
 * Bakes a font file into a texture atlas and answers glyph lookups and width queries from it. Load
 * reads the file, packs the glyphs into a coverage bitmap, copies that into the texture's alpha
 * and fills the glyph table. Text is then decoded one code point at a time by NextCodePoint, and
 * Find maps each code point to its glyph or to the fallback.
 */
#include "platform/render/font_atlas.h"

#include <fstream>
#include <iterator>
#include <vector>

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#define STB_RECT_PACK_IMPLEMENTATION
#define STBRP_STATIC
#include <stb/stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include "platform/core/log.h"

#ifndef MZ_FONT_DIR
// The build can define this to point elsewhere; Default looks for its font file in this directory.
#define MZ_FONT_DIR "/usr/share/fonts/truetype/dejavu"
#endif

namespace engine {

// The caller must ensure i < s.size(). The lead byte gives the number of continuation bytes, and
// each of those adds six bits. For the bytes C3 A9, extra is 1, C3 & 1F gives 3, and (3 << 6) | 29
// gives E9, which is é.
char32_t FontAtlas::NextCodePoint(std::string_view s, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = byte(i++);
    if (c < 0x80) return c;
    int extra = (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    if (extra < 0) return 0xFFFD;
    char32_t cp = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // The offending byte is not consumed, so the next call starts on it and a valid character
        // after a truncated one survives.
        if (i >= s.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (byte(i++) & 0x3F);
    }
    return cp;
}

FontAtlasPtr FontAtlas::Load(const std::string& path, float pixelHeight, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open font " + path;
        return nullptr;
    }
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    if (data.empty() ||
        !stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0))) {
        error = "not a TrueType font: " + path;
        return nullptr;
    }

    auto atlas = std::make_shared<FontAtlas>();
    // The metrics use the same pixel height as the packed glyphs, so line spacing and glyph boxes
    // share one unit.
    atlas->_pixelHeight = pixelHeight;
    const float scale = stbtt_ScaleForPixelHeight(&info, pixelHeight);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    atlas->_ascent = static_cast<float>(ascent) * scale;
    atlas->_descent = static_cast<float>(descent) * scale;
    atlas->_lineGap = static_cast<float>(gap) * scale;

    struct Range {
        int first, count;
    };
    // First code point and count: 32 to 126, then 160 to 255. The first range must keep '?',
    // because the fallback lookup below uses at().
    const Range ranges[] = {{32, 95}, {160, 96}};
    std::vector<stbtt_packedchar> packed[2];
    int size = 512;
    std::vector<unsigned char> coverage;
    // Tries 512, 1024, 2048 and 4096 in turn, starting again with a cleared bitmap each time,
    // until both ranges fit.
    for (;; size *= 2) {
        if (size > 4096) {
            error = "font atlas does not fit: " + path;
            return nullptr;
        }
        coverage.assign(static_cast<std::size_t>(size) * size, 0);
        stbtt_pack_context pc;
        if (!stbtt_PackBegin(&pc, coverage.data(), size, size, 0, 2, nullptr)) {
            error = "cannot pack font " + path;
            return nullptr;
        }
        bool ok = true;
        for (int r = 0; r < 2 && ok; ++r) {
            packed[r].assign(static_cast<std::size_t>(ranges[r].count), {});
            ok = stbtt_PackFontRange(&pc, data.data(), 0, pixelHeight, ranges[r].first,
                                     ranges[r].count, packed[r].data()) != 0;
        }
        stbtt_PackEnd(&pc);
        if (ok) break;
    }

    // White with zero alpha everywhere, so filtering at a glyph's edge blends alpha alone and
    // brings in no dark fringe.
    atlas->_texture = Texture::Create(size, size, {255, 255, 255, 0});
    atlas->_texture->Name = "FontAtlas";
    atlas->_texture->mipmaps = true;
    auto& px = atlas->_texture->Pixels();
    for (std::size_t i = 0; i < coverage.size(); ++i) px[i * 4 + 3] = coverage[i];
    atlas->_texture->MarkDirty();

    const float inv = 1.0f / static_cast<float>(size);
    for (int r = 0; r < 2; ++r)
        for (int k = 0; k < ranges[r].count; ++k) {
            const stbtt_packedchar& p = packed[r][static_cast<std::size_t>(k)];
            Glyph g;
            g.uvMin = {p.x0 * inv, p.y0 * inv};
            g.uvMax = {p.x1 * inv, p.y1 * inv};
            // stb boxes are y-down from the baseline; ours are y-up.
            g.boxMin = {p.xoff, -p.yoff2};
            // A glyph whose top is 40 pixels above the baseline has yoff -40, so boxMax.y becomes
            // 40.
            g.boxMax = {p.xoff2, -p.yoff};
            g.advance = p.xadvance;
            atlas->_glyphs.emplace(static_cast<char32_t>(ranges[r].first + k), g);
        }
    atlas->_fallback = atlas->_glyphs.at(U'?');
    return atlas;
}

// The static is initialised on first use, and a failed load is kept as null too, so the file is
// not tried again.
const FontAtlasPtr& FontAtlas::Default() {
    static const FontAtlasPtr font = [] {
        std::string error;
        auto f = Load(std::string(MZ_FONT_DIR) + "/DejaVuSans-Bold.ttf", 64.0f, error);
        if (!f) Log::Error("Text: {}", error);
        return f;
    }();
    return font;
}

const Glyph& FontAtlas::Find(char32_t codePoint) const {
    auto it = _glyphs.find(codePoint);
    return it != _glyphs.end() ? it->second : _fallback;
}

// Sums advances without kerning. A newline is not in the table and would count as a '?', so pass
// one line at a time.
float FontAtlas::MeasureWidth(std::string_view utf8) const {
    float w = 0;
    for (std::size_t i = 0; i < utf8.size();) w += Find(NextCodePoint(utf8, i)).advance;
    return w;
}

}  // namespace engine
