/*
 * Position follows child index: with space 2 on x alone, child 3 lands at (6, 0, 0).
 */
#include "ui/spacer.h"

#include "platform/core/transform.h"

void MzSpacer::Execute() {
    engine::Transform& t = GetTransform();
    for (int i = 0; i < t.ChildCount(); ++i) {
        const float d = static_cast<float>(i) * space;
        t.GetChild(i).SetPosition({x ? d : 0.0f, y ? d : 0.0f, z ? d : 0.0f});
    }
}
