#pragma once
// A TrueType font baked into one texture at a fixed pixel size (printable ASCII and Latin-1), with
// the glyph boxes and advances needed to lay out text. The texture is white with the glyph
// coverage in alpha, so any tint multiplies it.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include <glm/glm.hpp>

#include "platform/render/texture.h"

namespace engine {

struct Glyph {
    glm::vec2 uvMin{0}, uvMax{0};    // v = 0 at the atlas's top row
    glm::vec2 boxMin{0}, boxMax{0};  // pixels from the pen position on the baseline, y up
    float advance = 0;
};

class FontAtlas;
using FontAtlasPtr = std::shared_ptr<FontAtlas>;

class FontAtlas {
  public:
    // Null with `error` set when the file is missing or not a font.
    static FontAtlasPtr Load(const std::string& path, float pixelHeight, std::string& error);
    // DejaVu Sans Bold at 64 pixels; null (with an error line, once) when the font is not
    // installed.
    static const FontAtlasPtr& Default();

    const TexturePtr& GetTexture() const { return _texture; }
    float PixelHeight() const { return _pixelHeight; }
    float Ascent() const { return _ascent; }    // above the baseline, pixels
    float Descent() const { return _descent; }  // below the baseline, pixels (negative)
    float LineHeight() const { return _ascent - _descent + _lineGap; }

    // The glyph for a code point; unknown ones fall back to '?'.
    const Glyph& Find(char32_t codePoint) const;
    // Width in pixels of one line of UTF-8 text.
    float MeasureWidth(std::string_view utf8) const;

    // Next code point of UTF-8 text at `i` (advances `i`); malformed bytes read as U+FFFD.
    static char32_t NextCodePoint(std::string_view text, std::size_t& i);

  private:
    TexturePtr _texture;
    float _pixelHeight = 0, _ascent = 0, _descent = 0, _lineGap = 0;
    std::unordered_map<char32_t, Glyph> _glyphs;
    Glyph _fallback;
};

}  // namespace engine
