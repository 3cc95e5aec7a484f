#pragma once
// Text standing in the world: laid out on its object's local XY plane, reading along +X and
// facing -Z (towards a camera that looks along +Z). Drawn from both sides, alpha blended.

#include <string>
#include <vector>

#include "platform/render/font_atlas.h"
#include "platform/render/render_frame.h"
#include "platform/render/renderer.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class TextAlignment { Left, Center, Right };

class TextMesh3D : public Renderer {
  public:
    TextMesh3D() = default;
    explicit TextMesh3D(std::string text) : _text(std::move(text)) {}

    const std::string& Text() const { return _text; }
    void SetText(std::string text);

    glm::vec4 color{1.0f};
    float lineHeight = 0.5f;  // world units per line
    TextAnchor anchor = TextAnchor::MiddleCenter;
    TextAlignment alignment = TextAlignment::Center;
    // Null uses the default font.
    FontAtlasPtr font;

    // Laid-out size in local units (width, height).
    glm::vec2 Size();

    void Collect(RenderFrame& frame, const CollectContext& ctx) override;

  private:
    struct LocalQuad {
        glm::vec2 min, max;
        glm::vec2 uvMin, uvMax;
    };
    void Layout();

    std::string _text;
    std::vector<LocalQuad> _quads;
    glm::vec2 _size{0};
    glm::vec2 _boundsMin{0}, _boundsMax{0};
    // What the cached layout was made from.
    std::string _laidText;
    float _laidHeight = -1;
    TextAnchor _laidAnchor{};
    TextAlignment _laidAlignment{};
    const FontAtlas* _laidFont = nullptr;
};

}  // namespace engine
