/*
 * Turns UTF-8 text into positioned glyph quads in three steps: decode to code points, split them
 * into lines, then place each line by the alignment. Line breaking works in unscaled font pixels,
 * and placement multiplies by the scale. Build clears the earlier result first, and the caret and
 * extent come out of the placement step.
 */
#include "platform/ui/text_layout.h"

#include <algorithm>

namespace engine {

namespace {

// Both helpers rely on the enum listing its anchors row by row, three to a row: value 5 is column
// 2, row 1.
int Column(TextAnchor a) {
    return static_cast<int>(a) % 3;
}  // 0 left, 1 centre, 2 right
int Row(TextAnchor a) {
    return static_cast<int>(a) / 3;
}  // 0 upper, 1 middle, 2 lower

}  // namespace

void TextLayout::Clear() {
    _codes.clear();
    _lines.clear();
    _glyphs.clear();
    _caret = glm::vec2(0);
    _extent = glm::vec2(0);
}

void TextLayout::Build(std::string_view utf8, const FontAtlas& font, const TextLayoutSettings& s) {
    Clear();
    // NextCodePoint moves `i` forward itself, so the loop has no step.
    for (std::size_t i = 0; i < utf8.size();) _codes.push_back(FontAtlas::NextCodePoint(utf8, i));

    const float scale = font.PixelHeight() > 0 ? s.fontSize / font.PixelHeight() : 0;
    // A font or size without height leaves the layout with no lines at all.
    if (scale <= 0) return;
    const float maxWidth = s.size.x / scale;
    const auto advance = [&](char32_t c) { return font.Find(c).advance; };
    const auto trimmed = [&](std::size_t begin, std::size_t end) {
        float w = 0;
        while (end > begin && _codes[end - 1] == U' ') --end;
        for (std::size_t k = begin; k < end; ++k) w += advance(_codes[k]);
        return w;
    };

    // Break into lines.
    std::size_t begin = 0;
    std::size_t lastSpace = std::string_view::npos;
    float width = 0;
    // With advances of 10 and a width of 35, "ab cd" reaches 40 at the c: the line "ab" is stored
    // with width 20, the next one begins at the c, and the width restarts at 10.
    for (std::size_t i = 0; i < _codes.size(); ++i) {
        const char32_t c = _codes[i];
        if (c == U'\n') {
            _lines.push_back({begin, i, trimmed(begin, i)});
            begin = i + 1;
            lastSpace = std::string_view::npos;
            width = 0;
            continue;
        }
        width += advance(c);
        // Spaces never cause a break; they may hang over the edge, and `trimmed` leaves them out
        // of the width.
        if (c == U' ') {
            lastSpace = i;
            continue;
        }
        // A line takes at least one character, so even a rectangle narrower than a glyph makes
        // progress.
        if (!s.wrap || width <= maxWidth || i == begin) continue;
        if (lastSpace != std::string_view::npos && lastSpace > begin) {
            // Break at the last space; the word carries over.
            _lines.push_back({begin, lastSpace, trimmed(begin, lastSpace)});
            begin = lastSpace + 1;
        } else {
            // One word wider than the line: break inside it.
            _lines.push_back({begin, i, trimmed(begin, i)});
            begin = i;
        }
        lastSpace = std::string_view::npos;
        width = 0;
        for (std::size_t k = begin; k <= i; ++k) width += advance(_codes[k]);
    }
    // Added even when empty, so empty text or a final line break still has a line for the caret,
    // and the line count below is at least 1.
    _lines.push_back({begin, _codes.size(), trimmed(begin, _codes.size())});

    _ascent = font.Ascent() * scale;
    _descent = font.Descent() * scale;
    const float step = font.LineHeight() * scale * s.lineSpacing;
    // One step between baselines for each further line, plus one line height; the descent is
    // negative, so subtracting it adds.
    const float block = static_cast<float>(_lines.size() - 1) * step + (_ascent - _descent);
    // y runs up. For a height of 100 and a block of 40 the top lies at 100 (upper), 70 (middle) or
    // 40 (lower).
    float top = s.size.y;
    if (Row(s.alignment) == 1) top = (s.size.y + block) * 0.5f;
    if (Row(s.alignment) == 2) top = block;

    float widest = 0;
    float baseline = top - _ascent;
    const int column = Column(s.alignment);
    for (std::size_t li = 0; li < _lines.size(); ++li, baseline -= step) {
        const Line& line = _lines[li];
        const float lineWidth = line.width * scale;
        widest = std::max(widest, lineWidth);
        float x = 0;
        if (column == 1) x = (s.size.x - lineWidth) * 0.5f;
        if (column == 2) x = s.size.x - lineWidth;
        glm::vec2 pen{x, baseline};
        const bool outside = baseline + _descent < -0.5f || baseline + _ascent > s.size.y + 0.5f;
        if (!(s.truncate && outside)) {
            for (std::size_t k = line.begin; k < line.end; ++k) {
                const Glyph& g = font.Find(_codes[k]);
                // Glyphs with an empty box get no quad but still move the pen.
                if (g.boxMax.x > g.boxMin.x && g.boxMax.y > g.boxMin.y)
                    _glyphs.push_back(
                        {pen + g.boxMin * scale, pen + g.boxMax * scale, g.uvMin, g.uvMax});
                pen.x += g.advance * scale;
            }
        } else {
            // A dropped line still moves the pen, so the caret is right if it is the last one.
            for (std::size_t k = line.begin; k < line.end; ++k) pen.x += advance(_codes[k]) * scale;
        }
        // The pen has also passed trailing spaces, which the alignment ignored.
        if (li + 1 == _lines.size()) _caret = pen;
    }
    // Dropped lines count too, so truncation does not make text look as if it fits.
    _extent = {widest, block};
}

}  // namespace engine
