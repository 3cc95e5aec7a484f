#include "content/merger/refused_press.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/input.h"
#include "platform/core/time.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace content {

void RefusedPress::OnUpdate() {
    if (engine::Input::PointerWentDown()) {
        engine::Button* control = button.Get();
        auto* rect =
            control ? dynamic_cast<engine::RectTransform*>(&control->GetTransform()) : nullptr;
        if (control && rect && control->IsActiveAndEnabled() &&
            !control->InteractableInHierarchy() &&
            rect->ContainsScreenPoint(engine::Input::PointerPosition()))
            Begin();
    }
    if (_left <= 0) return;
    _left -= engine::Time::UnscaledDeltaTime();
    if (_left <= 0) {
        Settle();
        return;
    }
    const float t = 1 - _left / duration;  // 0 -> 1
    const float swing = amplitude * (1 - t) * std::sin(t * 6.2831853f * 3.5f);
    if (engine::RectTransform* face = shaken.Get())
        face->SetAnchoredPosition(_home + glm::vec2(swing, 0));
    if (engine::Text* label = price.Get()) {
        // Red at once, back to its own colour over the shake.
        const float k = t < 0.5f ? 1.0f : 2 * (1 - t);
        label->color = glm::mix(_priceColor, flashColor, k);
    }
}

void RefusedPress::OnDisable() {
    Settle();
}

void RefusedPress::Begin() {
    ++_refused;
    if (!shaken) shaken = dynamic_cast<engine::RectTransform*>(&GetTransform());
    if (_left <= 0) {
        if (engine::RectTransform* face = shaken.Get()) _home = face->AnchoredPosition();
        if (engine::Text* label = price.Get()) _priceColor = label->color;
    }
    _left = duration;
}

void RefusedPress::Settle() {
    if (_refused > 0) {
        if (engine::RectTransform* face = shaken.Get()) face->SetAnchoredPosition(_home);
        if (engine::Text* label = price.Get()) label->color = _priceColor;
    }
    _left = 0;
}

}  // namespace content
