#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/screen.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace engine {

float Canvas::ScaleFactor() const {
    const glm::vec2 screen = Screen::Size();
    const glm::vec2 ref = glm::max(referenceResolution, glm::vec2(1));
    const float sx = screen.x / ref.x, sy = screen.y / ref.y;
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand:
            return std::min(sx, sy);
        case ScreenMatchMode::Shrink:
            return std::max(sx, sy);
        case ScreenMatchMode::ConstantPixelSize:
            return std::max(constantScaleFactor, 1e-4f);
        case ScreenMatchMode::MatchWidthOrHeight:
            break;
    }
    // Blended in log space, so a window twice as wide and half as high comes out even.
    const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    return std::exp2(std::log2(sx) * (1 - m) + std::log2(sy) * m);
}

glm::vec2 Canvas::Size() const {
    return Screen::Size() / ScaleFactor();
}

glm::vec2 Canvas::ScreenToCanvas(glm::vec2 screen) const {
    return screen / ScaleFactor();
}

glm::vec2 Canvas::CanvasToScreen(glm::vec2 canvasPoint) const {
    return canvasPoint * ScaleFactor();
}

void Canvas::FitToScreen() {
    RectTransform& rt = GetRectTransform();
    const float scale = ScaleFactor();
    const glm::vec2 screen = Screen::Size();
    const glm::vec2 size = screen / scale;
    const glm::vec3 localScale{scale, scale, 1};
    if (rt.LocalScale() != localScale) rt.SetLocalScale(localScale);
    if (rt.LocalRotation() != glm::quat(1, 0, 0, 0)) rt.SetLocalRotation(glm::quat(1, 0, 0, 0));
    if (rt.AnchorMin() != glm::vec2(0.5f) || rt.AnchorMax() != glm::vec2(0.5f) ||
        rt.Pivot() != glm::vec2(0.5f) || rt.SizeDelta() != size ||
        rt.AnchoredPosition() != screen * 0.5f)
        rt.Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, screen * 0.5f, size);
}

void Canvas::OnEnable() {
    UiBehaviour::OnEnable();
    _root = true;
    for (Transform* p = GetTransform().Parent(); p && _root; p = p->Parent())
        if (p->GetGameObject().GetComponent<Canvas>()) _root = false;
    if (!_root) return;
    FitToScreen();
    UiSystem::Get().Register(this);
}

void Canvas::OnDisable() {
    if (auto* ui = Engine::Current().FindSystem<UiSystem>()) ui->Unregister(this);
    UiBehaviour::OnDisable();
}

}  // namespace engine
