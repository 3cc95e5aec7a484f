#include "content/card_fit.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/screen.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace content {

void CardFit::KeepReadable(engine::Text& text) {
    _texts.push_back({engine::Ref<engine::Text>(text), text.fontSize, text.minFontSize});
    _appliedFor = glm::ivec2(-1);
}

void CardFit::OnEnable() {
    _appliedFor = glm::ivec2(-1);
    Apply();
}

void CardFit::OnUpdate() {
    Apply();
}

void CardFit::Apply() {
    const glm::ivec2 window(engine::Screen::Width(), engine::Screen::Height());
    if (window == _appliedFor) return;
    const auto* canvas = GetGameObject().GetComponentInParent<engine::Canvas>();
    if (!canvas || window.x <= 0 || window.y <= 0) return;
    _appliedFor = window;
    const glm::vec2 size = canvas->Size();
    const glm::vec2 reference = canvas->referenceResolution;
    float scale = 1;
    if (size.x > reference.x * 1.01f)
        scale =
            std::clamp(std::min(size.y * heightShare / extent.y, size.x * heightShare / extent.x),
                       1.0f, maxScale);
    _scale = scale;
    GetTransform().SetLocalScale({scale, scale, 1});
    const float pixelsPerUnit = canvas->ScaleFactor() * scale;
    for (const Readable& r : _texts) {
        if (!r.text) continue;
        const float least = minPixels / std::max(pixelsPerUnit, 1e-4f);
        r.text->fontSize = std::max(r.fontSize, least);
        r.text->minFontSize = std::max(r.minFontSize, least);
    }
}

}  // namespace content
