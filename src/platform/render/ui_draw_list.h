#pragma once
// The screen-space quads the UI draws on top of the 3D pass each frame, in painter's order.

#include <vector>

#include <glm/glm.hpp>

namespace engine {

class Texture;

struct UiQuad {
    // Corners and texture coordinates are left for the maker to fill: a defaulted constructor
    // would have every appended quad zeroed first.
    UiQuad() {}            // NOLINT(modernize-use-equals-default)
    glm::vec2 corners[4];  // screen pixels, bottom-left origin, order BL, BR, TR, TL
    glm::vec2 uv[4];       // texture coordinates, v = 0 at the texture's top row
    glm::vec4 color{1, 1, 1, 1};
    const Texture* texture = nullptr;  // null = plain colour
    bool clipped = false;
    glm::vec4 clipRect{0, 0, 0, 0};  // x0, y0, x1, y1 pixels
};

class UiDrawList {
  public:
    void Clear() { _quads.clear(); }
    void Add(const UiQuad& quad) { _quads.push_back(quad); }
    // A quad added at the end to be filled in place (colour, texture and clipping at their
    // defaults; corners and texture coordinates unset).
    UiQuad& Append() { return _quads.emplace_back(); }
    // Takes the last quad back off.
    void DropLast() { _quads.pop_back(); }
    // An axis-aligned rectangle (x0,y0)-(x1,y1) with the whole texture (or plain colour).
    void AddRect(glm::vec2 min, glm::vec2 max, glm::vec4 color, const Texture* texture = nullptr);
    const std::vector<UiQuad>& Quads() const { return _quads; }
    std::size_t Size() const { return _quads.size(); }
    void Reserve(std::size_t n) { _quads.reserve(n); }

  private:
    std::vector<UiQuad> _quads;
};

}  // namespace engine
