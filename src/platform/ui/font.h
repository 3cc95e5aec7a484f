#pragma once
// The UI's fonts: DejaVu Sans and DejaVu Sans Bold baked into glyph atlases at a few pixel sizes
// and shared by every text. A text asks for the size it covers on screen and gets the nearest baked
// size at or above it (scaled down when drawn), so a label stays sharp whatever the window's size
// without baking an atlas per font size.

#include <string>

#include "platform/render/font_atlas.h"

namespace engine {

enum class FontStyle { Regular, Bold };

class Font {
  public:
    // The shared atlas for `style` that suits text `pixelSize` pixels high on screen; null (with
    // one error line per style) when the font file cannot be loaded.
    static const FontAtlas* Get(FontStyle style, float pixelSize);
    // The baked size Get picks for `pixelSize`.
    static float BakedSize(float pixelSize);
    // The font file of a style.
    static std::string Path(FontStyle style);
};

}  // namespace engine
