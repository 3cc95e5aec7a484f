/*
 * Keeps a glyph layout for a label and turns it into quads. Fill and Extent both go through
 * Refresh, which picks the baked font for the current canvas scale, compares the inputs with those
 * of the last layout and rebuilds only on a difference. Best fit repeats the build at smaller
 * sizes. Fill then offsets the rectangle-relative glyphs by the rectangle's corner.
 */
#include "platform/ui/text.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_pass.h"

namespace engine {

Text::Text() {
    // Labels let taps through to what lies under them; the button around a label catches them.
    raycastTarget = false;
}

Text::Text(std::string text) : Text() {
    _text = std::move(text);
}

void Text::SetText(std::string text) {
    if (text == _text) return;
    _text = std::move(text);
    _dirty = true;
}

void Text::Build(const FontAtlas& font, glm::vec2 size, float laidSize) {
    TextLayoutSettings s;
    s.fontSize = laidSize;
    s.size = size;
    s.alignment = alignment;
    s.wrap = wrap;
    s.truncate = truncate;
    s.lineSpacing = lineSpacing;
    _layout.Build(_text, font, s);
}

// Without a font it returns early and keeps the old layout and the dirty flag, so a later call
// tries again.
bool Text::Refresh(float canvasScale, glm::vec2 size) {
    _lastCanvasScale = canvasScale;
    const float requested = std::max(fontSize, 1.0f);
    const FontAtlas* font =
        Font::Get(bold ? FontStyle::Bold : FontStyle::Regular, requested * canvasScale);
    if (!font) return false;
    // The canvas scale is not compared itself: it matters only when it leads to another atlas. A
    // new setting that affects the layout must be added here and to the stored copies below.
    if (!_dirty && font == _laidFont && size == _laidSize && requested == _laidRequested &&
        alignment == _laidAlignment && wrap == _laidWrap && truncate == _laidTruncate &&
        bold == _laidBold && lineSpacing == _laidLineSpacing && bestFit == _laidBestFit &&
        minFontSize == _laidMin)
        return true;
    float use = requested;
    Build(*font, size, use);
    if (bestFit) {
        // Capped at the requested size, so a larger minFontSize never enlarges the text.
        const float floor = std::min(std::max(minFontSize, 1.0f), requested);
        const auto fits = [&] {
            const glm::vec2 e = _layout.Extent();
            return e.x <= size.x + 0.5f && e.y <= size.y + 0.5f;
        };
        // Steps of a tenth keep the number of layouts small for a label far too long.
        while (!fits() && use > floor) {
            // For size 48 and minimum 16 the steps are 48, 43.2, 38.4 and so on to 19.2, then 16:
            // eight layouts at most. Text too long even at the minimum stays at that size. The
            // atlas is not changed, only scaled down.
            use = std::max(floor, use - std::max(1.0f, requested * 0.1f));
            Build(*font, size, use);
        }
    }
    _dirty = false;
    _laidFont = font;
    _laidSize = size;
    _laidFontSize = use;
    _laidRequested = requested;
    _laidAlignment = alignment;
    _laidWrap = wrap;
    _laidTruncate = truncate;
    _laidBold = bold;
    _laidLineSpacing = lineSpacing;
    _laidBestFit = bestFit;
    _laidMin = minFontSize;
    return true;
}

// No pass is at hand here, so the scale of the last refresh is used, 1 before the first.
glm::vec2 Text::Extent() {
    if (!Refresh(_lastCanvasScale, GetRectTransform().Rect().size)) return glm::vec2(0);
    return _layout.Extent();
}

void Text::Fill(UiPass& pass) {
    if (!Refresh(pass.canvasScale, pass.rect.size)) return;
    const glm::vec4 c = pass.Shade(color);
    if (c.a <= 0.0f) return;
    const Texture* atlas = _laidFont->GetTexture().get();
    const glm::vec2 origin = pass.rect.min;
    for (const LaidGlyph& g : _layout.Glyphs())
        pass.AddRect(origin + g.min, origin + g.max, g.uvMin, g.uvMax, c, atlas);
    if (_caretVisible) {
        const glm::vec2 caret = origin + _layout.Caret();
        // At least 2 screen pixels wide: at canvas scale 0.5 and size 48 that is max(4, 2.88) = 4
        // units.
        const float w = std::max(2.0f / std::max(pass.canvasScale, 1e-3f), _laidFontSize * 0.06f);
        pass.AddRect({caret.x, caret.y + _layout.Descent()},
                     {caret.x + w, caret.y + _layout.Ascent()}, {0, 0}, {1, 1}, c, nullptr);
    }
}

}  // namespace engine
