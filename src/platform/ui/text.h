#pragma once
// A text label in DejaVu Sans (regular or bold) inside its rectangle: size, colour, alignment on
// both axes, wrapping at spaces, lines past the rectangle cut off or not, and optionally shrunk
// until it fits. The layout is kept until the text, a setting, the rectangle or the baked font size
// changes, so a label that stays the same costs only its quads each frame.

#include <string>

#include "platform/render/text_mesh_3d.h"
#include "platform/ui/font.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text_layout.h"

namespace engine {

class InputField;

class Text : public Graphic {
  public:
    Text();
    explicit Text(std::string text);

    const std::string& GetText() const { return _text; }
    void SetText(std::string text);

    float fontSize = 48;  // canvas units from ascender to descender
    bool bold = false;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;
    // Lines reaching outside the rectangle vertically are left out.
    bool truncate = false;
    float lineSpacing = 1;
    // Shrinks the font size (down to `minFontSize`) until the text fits the rectangle.
    bool bestFit = false;
    float minFontSize = 16;

    // The layout as of the last frame drawn (or laid out on demand by Extent).
    const TextLayout& Laid() const { return _layout; }
    // The font size the last layout used (below fontSize when best fit shrank it).
    float LaidFontSize() const { return _laidFontSize; }
    // Width of the widest line and height of the lines, laid out in the current rectangle.
    glm::vec2 Extent();

  protected:
    void Fill(UiPass& pass) override;

  private:
    friend class InputField;
    // Lays out again when anything it depends on changed; false without a font.
    bool Refresh(float canvasScale, glm::vec2 size);
    void Build(const FontAtlas& font, glm::vec2 size, float fontSize);

    std::string _text;
    TextLayout _layout;
    bool _dirty = true;
    bool _caretVisible = false;  // an input field's caret, after the last character
    // What the layout was made from.
    const FontAtlas* _laidFont = nullptr;
    glm::vec2 _laidSize{-1};
    float _laidFontSize = 0;
    float _laidRequested = -1, _laidLineSpacing = 0, _laidMin = 0;
    TextAnchor _laidAlignment = TextAnchor::MiddleCenter;
    bool _laidWrap = false, _laidTruncate = false, _laidBold = false, _laidBestFit = false;
    float _lastCanvasScale = 1;
};

}  // namespace engine
