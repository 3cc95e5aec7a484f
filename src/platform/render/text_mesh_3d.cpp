#include "platform/render/text_mesh_3d.h"

#include <algorithm>

#include "platform/core/transform.h"

namespace engine {

void TextMesh3D::SetText(std::string text) {
    _text = std::move(text);
}

glm::vec2 TextMesh3D::Size() {
    Layout();
    return _size;
}

void TextMesh3D::Layout() {
    const FontAtlas* f = font ? font.get() : FontAtlas::Default().get();
    if (f == _laidFont && _laidText == _text && _laidHeight == lineHeight &&
        _laidAnchor == anchor && _laidAlignment == alignment)
        return;
    _laidFont = f;
    _laidText = _text;
    _laidHeight = lineHeight;
    _laidAnchor = anchor;
    _laidAlignment = alignment;
    _quads.clear();
    _size = glm::vec2(0);
    if (!f) return;

    const float scale = lineHeight / f->LineHeight();
    // Split into lines and measure them.
    std::vector<std::string_view> lines;
    std::string_view all(_text);
    for (std::size_t start = 0;;) {
        const std::size_t nl = all.find('\n', start);
        lines.push_back(
            all.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start));
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    float widest = 0;
    std::vector<float> widths;
    for (auto line : lines) {
        widths.push_back(f->MeasureWidth(line) * scale);
        widest = std::max(widest, widths.back());
    }
    _size = {widest, lineHeight * static_cast<float>(lines.size())};

    const int a = static_cast<int>(anchor);
    const int column = a % 3, row = a / 3;                   // anchors run left to right, top down
    const float ax = static_cast<float>(column) * 0.5f;      // 0 left, 0.5 centre, 1 right
    const float ay = 1.0f - static_cast<float>(row) * 0.5f;  // 1 top, 0.5 middle, 0 bottom
    const float originX = -ax * _size.x;
    const float top = (1.0f - ay) * _size.y;  // y of the block's top edge
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const float align = alignment == TextAlignment::Left     ? 0.0f
                            : alignment == TextAlignment::Center ? 0.5f
                                                                 : 1.0f;
        float pen = originX + (widest - widths[l]) * align;
        const float baseline = top - static_cast<float>(l) * lineHeight - f->Ascent() * scale;
        const std::string_view line = lines[l];
        for (std::size_t i = 0; i < line.size();) {
            const Glyph& g = f->Find(FontAtlas::NextCodePoint(line, i));
            if (g.boxMax.x > g.boxMin.x && g.boxMax.y > g.boxMin.y)
                _quads.push_back({{pen + g.boxMin.x * scale, baseline + g.boxMin.y * scale},
                                  {pen + g.boxMax.x * scale, baseline + g.boxMax.y * scale},
                                  g.uvMin,
                                  g.uvMax});
            pen += g.advance * scale;
        }
    }
    _boundsMin = {originX, top - _size.y};
    _boundsMax = {originX + _size.x, top};
}

void TextMesh3D::Collect(RenderFrame& frame, const CollectContext& ctx) {
    Layout();
    if (_quads.empty()) return;
    const glm::mat4 m = GetTransform().LocalToWorldMatrix();
    const glm::vec2 mid = (_boundsMin + _boundsMax) * 0.5f;
    const glm::vec3 centre = glm::vec3(m * glm::vec4(mid, 0, 1));
    // With w = 0 the half diagonal is scaled and rotated but not moved, so its length is a radius
    // in world units.
    const float radius = glm::length(glm::vec3(m * glm::vec4(_boundsMax - mid, 0, 0)));
    if (!ctx.Visible(centre, radius)) {
        ++frame.culled;
        return;
    }
    glm::vec4 tint = color;
    if (const Material* mat = SharedMaterial().get()) tint *= mat->Color();
    DynBatch b;
    b.first = static_cast<std::uint32_t>(frame.dynVertices.size());
    b.texture = (font ? font : FontAtlas::Default())->GetTexture().get();
    b.blend = BlendMode::Alpha;
    for (const LocalQuad& q : _quads) {
        auto at = [&](float x, float y) { return glm::vec3(m * glm::vec4(x, y, 0, 1)); };
        // The lower corners take uvMax.y because v grows downwards in the image; swapped, the
        // glyphs would be upside down.
        const DynVertex bl{at(q.min.x, q.min.y), {q.uvMin.x, q.uvMax.y}, tint};
        const DynVertex br{at(q.max.x, q.min.y), {q.uvMax.x, q.uvMax.y}, tint};
        const DynVertex tr{at(q.max.x, q.max.y), {q.uvMax.x, q.uvMin.y}, tint};
        const DynVertex tl{at(q.min.x, q.max.y), {q.uvMin.x, q.uvMin.y}, tint};
        frame.dynVertices.insert(frame.dynVertices.end(), {bl, br, tr, bl, tr, tl});
    }
    b.count = static_cast<std::uint32_t>(frame.dynVertices.size()) - b.first;
    frame.dynBatches.push_back(b);
}

}  // namespace engine
