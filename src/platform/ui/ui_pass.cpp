#include "platform/ui/ui_pass.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "platform/ui/graphic.h"

namespace engine {

void UiPass::AddQuad(const glm::vec2 (&corners)[4], const glm::vec2 (&uv)[4],
                     const glm::vec4& color, const Texture* texture) {
    if (!drawList || color.a <= 0.0f) return;
    // Filled where it stays: a quad made aside and copied in is read back whole right after its
    // piecewise stores, which stalls.
    UiQuad& q = drawList->Append();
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
        if (hi.x <= state.clip.x || hi.y <= state.clip.y || lo.x >= state.clip.z ||
            lo.y >= state.clip.w) {
            drawList->DropLast();
            return;
        }
        q.clipped = true;
        q.clipRect = state.clip;
    }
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

namespace {

void Mix(std::uint64_t& h, std::uint64_t v) {
    h = (h ^ v) * 1099511628211ull;
}
void Mix(std::uint64_t& h, const void* p) {
    Mix(h, static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p)));
}
void Mix(std::uint64_t& h, float f) {
    Mix(h, static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(f)));
}
void Mix(std::uint64_t& h, glm::vec2 v) {
    Mix(h, v.x);
    Mix(h, v.y);
}

}  // namespace

void UiPass::TestHit(Graphic& graphic, const UiRect& r) {
    if (!graphic.raycastTarget || !state.blocksRaycasts) return;
    Mix(targets, &graphic);
    Mix(targets, state.screen.x);
    Mix(targets, state.screen.y);
    Mix(targets, state.screen.t);
    Mix(targets, r.min);
    Mix(targets, r.size);
    Mix(targets, static_cast<std::uint64_t>(state.clipped) |
                     static_cast<std::uint64_t>(state.selectableInteractable) << 1);
    if (state.clipped) {
        Mix(targets, glm::vec2(state.clip));
        Mix(targets, glm::vec2(state.clip.z, state.clip.w));
    }
    Mix(targets, state.selectable);
    Mix(targets, state.scroller);
    if (!raycast) return;
    if (state.clipped && (pointer.x < state.clip.x || pointer.y < state.clip.y ||
                          pointer.x > state.clip.z || pointer.y > state.clip.w))
        return;
    const UiAffine& m = state.screen;
    // A rectangle scaled down to nothing (a panel scaling in from zero) catches nothing.
    if (std::abs(m.x.x * m.y.y - m.y.x * m.x.y) < 1e-9f) return;
    if (!r.Contains(m.Inverse().Apply(pointer))) return;
    hit.graphic = &graphic;
    hit.selectable = state.selectable;
    hit.interactable = state.selectableInteractable;
    hit.scroller = state.scroller;
}

}  // namespace engine
