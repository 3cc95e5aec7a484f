#pragma once
// Lines of glyphs laid out inside a rectangle: wrapping at spaces (or inside a word too long for a
// line), explicit line breaks, alignment on both axes and, optionally, lines that do not fit cut
// off. Positions are in the rectangle's units with the origin at its bottom-left corner, y up. The
// vectors are reused, so laying out again allocates nothing once they have grown.

#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/font_atlas.h"
#include "platform/render/text_mesh_3d.h"

namespace engine {

struct TextLayoutSettings {
    float fontSize = 40;  // line height (ascender to descender) in rectangle units
    glm::vec2 size{0};    // the rectangle
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    bool truncate = false;  // drop lines that reach outside the rectangle vertically
    float lineSpacing = 1;
};

struct LaidGlyph {
    glm::vec2 min, max;      // corners in rectangle units
    glm::vec2 uvMin, uvMax;  // atlas coordinates, v = 0 at the top row
};

class TextLayout {
  public:
    void Build(std::string_view utf8, const FontAtlas& font, const TextLayoutSettings& settings);
    void Clear();

    const std::vector<LaidGlyph>& Glyphs() const { return _glyphs; }
    int LineCount() const { return static_cast<int>(_lines.size()); }
    // The pen after the last character, on its baseline (where a caret goes).
    glm::vec2 Caret() const { return _caret; }
    // Ascender and descender (negative) in rectangle units.
    float Ascent() const { return _ascent; }
    float Descent() const { return _descent; }
    // Width of the widest line and height of the block of lines.
    glm::vec2 Extent() const { return _extent; }

  private:
    struct Line {
        std::size_t begin, end;  // code point indices
        float width;             // font pixels, trailing spaces left out
    };
    std::vector<char32_t> _codes;
    std::vector<Line> _lines;
    std::vector<LaidGlyph> _glyphs;
    glm::vec2 _caret{0};
    glm::vec2 _extent{0};
    float _ascent = 0, _descent = 0;
};

}  // namespace engine
