#pragma once
// One walk of the UI pass over a canvas: what each node inherits from its parents (map to the
// screen, alpha, tint, interactivity, clipping, the widgets that claim presses and drags) and the
// pass's outputs (quads for the draw list, the topmost widget under the pointer).

#include <cstdint>

#include <glm/glm.hpp>

#include "platform/render/ui_draw_list.h"
#include "platform/ui/rect_transform.h"

namespace engine {

class Canvas;
class Graphic;
class Selectable;
class ScrollRect;
class Texture;

struct UiInherited {
    UiAffine screen;  // the current node's local space to screen pixels
    float alpha = 1;
    glm::vec4 tint{1};
    bool interactable = true;    // canvas groups up the chain allow interaction
    bool blocksRaycasts = true;  // canvas groups up the chain let the pointer hit
    bool clipped = false;
    glm::vec4 clip{0};                 // x0, y0, x1, y1 in screen pixels
    Selectable* selectable = nullptr;  // nearest widget up the chain that takes presses
    bool selectableInteractable = false;
    ScrollRect* scroller = nullptr;  // nearest scroll view up the chain
};

// The topmost thing the pointer hit.
struct UiHit {
    Graphic* graphic = nullptr;
    Selectable* selectable = nullptr;
    bool interactable = false;
    ScrollRect* scroller = nullptr;
};

class UiPass {
  public:
    // Quads go here; null in the input pass.
    UiDrawList* drawList = nullptr;
    // Pointer test: on when `raycast`, at `pointer` (screen pixels).
    bool raycast = false;
    glm::vec2 pointer{0};
    UiHit hit;
    // A fingerprint of everything the pointer could hit, in test order (where, how big, clipped
    // how, claimed by which widget): when it stays the same and the pointer rests, so does the hit.
    std::uint64_t targets = 14695981039346656037ull;
    const Canvas* canvas = nullptr;
    float canvasScale = 1;  // screen pixels per canvas unit
    double unscaledTime = 0;

    // The node being visited: its rectangle (local) and what its subtree inherits. Widgets change
    // `state` in their Group and Enter steps.
    RectTransform* node = nullptr;
    UiRect rect;
    UiInherited state;
    // The parent's rectangle and map to the screen.
    UiRect parentRect;
    UiAffine parentScreen;

    // Lays the current node out again after a widget changed its size or place.
    void Relayout();

    // A quad with local corners (bottom-left, bottom-right, top-right, top-left) and their texture
    // coordinates, mapped to the screen and clipped by the current clip rectangle.
    void AddQuad(const glm::vec2 (&corners)[4], const glm::vec2 (&uv)[4], const glm::vec4& color,
                 const Texture* texture);
    // An axis-aligned local rectangle with texture coordinates from uvMin (its top-left) to uvMax.
    void AddRect(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax,
                 const glm::vec4& color, const Texture* texture);
    // Records `graphic` as the topmost hit when the pointer is inside the local rectangle `r`.
    void TestHit(Graphic& graphic, const UiRect& r);
    // The colour a graphic of colour `c` is drawn with here.
    glm::vec4 Shade(const glm::vec4& c) const {
        return {c.r * state.tint.r, c.g * state.tint.g, c.b * state.tint.b,
                c.a * state.tint.a * state.alpha};
    }
};

}  // namespace engine
