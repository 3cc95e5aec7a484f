#include "platform/render/ui_draw_list.h"

namespace engine {

void UiDrawList::AddRect(glm::vec2 min, glm::vec2 max, glm::vec4 color, const Texture* texture) {
    UiQuad q;
    q.corners[0] = {min.x, min.y};
    q.corners[1] = {max.x, min.y};
    q.corners[2] = {max.x, max.y};
    q.corners[3] = {min.x, max.y};
    // Bottom of the rectangle samples the bottom row of the image (v = 1).
    q.uv[0] = {0, 1};
    q.uv[1] = {1, 1};
    q.uv[2] = {1, 0};
    q.uv[3] = {0, 0};
    q.color = color;
    q.texture = texture;
    _quads.push_back(q);
}

}  // namespace engine
