/*
 * Turns the local geometry of widgets into screen quads and pointer hits, using the map, clip and
 * inherited values the walk has left in `state`. Both outputs are optional: without a draw list no
 * quad is made, and without `raycast` no hit is recorded.
 */
#include "platform/ui/ui_pass.h"

#include <cmath>

#include "platform/ui/graphic.h"

namespace engine {

void UiPass::AddQuad(const glm::vec2 (&corners)[4], const glm::vec2 (&uv)[4],
                     const glm::vec4& color, const Texture* texture) {
    if (!drawList || color.a <= 0.0f) return;
    UiQuad q;
    for (int i = 0; i < 4; ++i) {
        q.corners[i] = state.screen.Apply(corners[i]);
        q.uv[i] = uv[i];
    }
    q.color = color;
    q.texture = texture;
    if (state.clipped) {
        // Quads wholly outside the clip rectangle are dropped rather than scissored away.
        glm::vec2 lo = q.corners[0], hi = q.corners[0];
        for (int i = 1; i < 4; ++i) {
            lo = glm::min(lo, q.corners[i]);
            hi = glm::max(hi, q.corners[i]);
        }
        // A quad that merely touches the edge goes too: one ending at x = 100 is dropped when the
        // clip begins at 100.
        if (hi.x <= state.clip.x || hi.y <= state.clip.y || lo.x >= state.clip.z ||
            lo.y >= state.clip.w)
            return;
        q.clipped = true;
        q.clipRect = state.clip;
    }
    drawList->Add(q);
}

void UiPass::AddRect(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax,
                     const glm::vec4& color, const Texture* texture) {
    const glm::vec2 corners[4] = {{min.x, min.y}, {max.x, min.y}, {max.x, max.y}, {min.x, max.y}};
    // Local y grows upwards but v grows downwards, so the bottom corners take uvMax.y.
    const glm::vec2 uv[4] = {
        {uvMin.x, uvMax.y}, {uvMax.x, uvMax.y}, {uvMax.x, uvMin.y}, {uvMin.x, uvMin.y}};
    AddQuad(corners, uv, color, texture);
}

void UiPass::Relayout() {
    node->ApplyLayout(parentRect);
    rect = node->LaidRect();
    // Rebuilt from the parent's map, because the old one still holds the node's former place.
    state.screen = parentScreen * UiAffine::LocalOf(*node);
}

void UiPass::TestHit(Graphic& graphic, const UiRect& r) {
    if (!raycast || !graphic.raycastTarget || !state.blocksRaycasts) return;
    if (state.clipped && (pointer.x < state.clip.x || pointer.y < state.clip.y ||
                          pointer.x > state.clip.z || pointer.y > state.clip.w))
        return;
    const UiAffine& m = state.screen;
    // A rectangle scaled down to nothing (a panel scaling in from zero) catches nothing.
    if (std::abs(m.x.x * m.y.y - m.y.x * m.x.y) < 1e-9f) return;
    if (!r.Contains(m.Inverse().Apply(pointer))) return;
    // A later hit overwrites an earlier one, so the graphic tested last wins.
    hit.graphic = &graphic;
    hit.selectable = state.selectable;
    hit.interactable = state.selectableInteractable;
    hit.scroller = state.scroller;
}

}  // namespace engine
