#include "content/wide_layout.h"

#include "platform/core/screen.h"
#include "platform/ui/rect_transform.h"

namespace content {

void WideLayout::OnEnable() {
    _applied = false;
    OnUpdate();
}

void WideLayout::OnUpdate() {
    const int h = engine::Screen::Height();
    const bool wide =
        h > 0 && static_cast<float>(engine::Screen::Width()) / static_cast<float>(h) >= wideAspect;
    if (!_applied || wide != _wide) Apply(wide);
}

void WideLayout::Apply(bool wide) {
    auto* rt = dynamic_cast<engine::RectTransform*>(&GetTransform());
    if (!rt) return;
    _wide = wide;
    _applied = true;
    const glm::vec2 anchor = wide ? wideAnchor : narrowAnchor;
    rt->SetAnchorMin(anchor);
    rt->SetAnchorMax(anchor);
    rt->SetAnchoredPosition(wide ? widePosition : narrowPosition);
}

}  // namespace content
