/*
 * Places the children with a cursor that runs down from the top padding; inactive children and
 * those without a RectTransform take no room.
 */
#include "platform/ui/vertical_layout_group.h"

#include "platform/core/game_object.h"
#include "platform/ui/rect_transform.h"

namespace engine {

void VerticalLayoutGroup::Arrange() {
    RectTransform& self = GetRectTransform();
    float cursor = paddingTop;
    int placed = 0;
    for (auto& child : GetGameObject().Children()) {
        if (!child->ActiveSelf()) continue;
        auto* rt = dynamic_cast<RectTransform*>(&child->GetTransform());
        if (!rt) continue;
        if (placed++ > 0) cursor += spacing;
        const glm::vec2 pivot = rt->Pivot();
        const float height =
            rt->AnchorMin().y == rt->AnchorMax().y ? rt->SizeDelta().y : rt->Rect().size.y;
        glm::vec2 anchorMin, anchorMax, position, size;
        if (controlChildWidth) {
            anchorMin = {0, 1};
            anchorMax = {1, 1};
            size = {-(paddingLeft + paddingRight), height};
            // Shifts the pivot for uneven padding: left 10, right 30 and pivot 0.5 give 10 - 0.5 *
            // 40 = -10, the middle of the padded width.
            position.x = paddingLeft - pivot.x * (paddingLeft + paddingRight);
        } else {
            anchorMin = anchorMax = {0.5f, 1};
            size = {rt->AnchorMin().x == rt->AnchorMax().x ? rt->SizeDelta().x : rt->Rect().size.x,
                    height};
            position.x = (paddingLeft - paddingRight) * 0.5f;
        }
        // Measured down from the top edge to the pivot: cursor 20, height 40 and pivot 0.5 give
        // -40.
        position.y = -cursor - (1 - pivot.y) * height;
        // A child already in place is left untouched, so repeated passes over a settled layout set
        // nothing.
        if (rt->AnchorMin() != anchorMin || rt->AnchorMax() != anchorMax ||
            rt->AnchoredPosition() != position || rt->SizeDelta() != size)
            rt->Set(anchorMin, anchorMax, pivot, position, size);
        cursor += height;
    }
    if (fitHeight) {
        const float total = cursor + paddingBottom;
        if (self.LaidRect().size.y != total)
            self.SetSizeWithCurrentAnchors(RectAxis::Vertical, total);
    }
}

}  // namespace engine
