#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/screen.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace engine {

float Canvas::ScaleFactor() const {
    const glm::vec2 screen = Screen::Size();
    // At least 1 on each axis, so the divisions below never meet a zero reference.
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
    if (renderMode == RenderMode::WorldSpace) return;
    RectTransform& rt = GetRectTransform();
    // Only the first fit saves these; a later one would save fitted values and lose the originals.
    if (!_fitted) {
        _unfitPosition = rt.LocalPosition();
        _unfitRotation = rt.LocalRotation();
        _unfitScale = rt.LocalScale();
        _unfitSize = rt.SizeDelta();
    }
    const float scale = ScaleFactor();
    const glm::vec2 screen = Screen::Size();
    const glm::vec2 size = screen / scale;
    const glm::vec3 localScale{scale, scale, 1};
    if (rt.LocalScale() != localScale) rt.SetLocalScale(localScale);
    if (rt.LocalRotation() != glm::quat(1, 0, 0, 0)) rt.SetLocalRotation(glm::quat(1, 0, 0, 0));
    // The size times the scale equals the window, and the centred pivot sits at half the window,
    // so the rectangle runs from (0, 0) to the window's far corner. Nothing is written when the
    // values already match.
    if (rt.AnchorMin() != glm::vec2(0.5f) || rt.AnchorMax() != glm::vec2(0.5f) ||
        rt.Pivot() != glm::vec2(0.5f) || rt.SizeDelta() != size ||
        rt.AnchoredPosition() != screen * 0.5f)
        rt.Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, screen * 0.5f, size);
    _fitted = true;
    _fitPosition = rt.LocalPosition();
    _fitScale = rt.LocalScale();
    _fitSize = rt.SizeDelta();
}

void Canvas::UndoScreenFit() {
    if (!_fitted) return;
    // Cleared so that a later fit saves fresh originals.
    _fitted = false;
    RectTransform& rt = GetRectTransform();
    if (rt.LocalPosition() == _fitPosition) rt.SetLocalPosition(_unfitPosition);
    if (rt.LocalScale() == _fitScale) rt.SetLocalScale(_unfitScale);
    if (rt.LocalRotation() == glm::quat(1, 0, 0, 0)) rt.SetLocalRotation(_unfitRotation);
    if (rt.SizeDelta() == _fitSize) rt.SetSizeDelta(_unfitSize);
}

bool Canvas::WorldToScreen(UiAffine& toScreen, float& depth) const {
    const Camera* camera = Camera::Main();
    return camera && WorldToScreen(camera->View(), toScreen, depth);
}

bool Canvas::WorldToScreen(const CameraView& view, UiAffine& toScreen, float& depth) const {
    const RectTransform& rt = GetRectTransform();
    const glm::vec2 size = rt.SizeDelta();
    const glm::vec2 c = (glm::vec2(0.5f) - rt.Pivot()) * size;
    const glm::mat4& m = rt.LocalToWorldMatrix();
    const glm::vec3 origin = rt.Position();
    const glm::vec3 scale = rt.LossyScale();
    const glm::vec3 right = view.right * scale.x;
    const glm::vec3 up = view.up * scale.y;
    const auto project = [&](glm::vec2 local) {
        const glm::vec3 world = faceCamera ? origin + right * local.x + up * local.y
                                           : glm::vec3(m * glm::vec4(local, 0, 1));
        return view.WorldToScreenPoint(world);
    };
    const glm::vec3 centre = project(c);
    depth = centre.z;
    if (!(depth > view.nearClipPlane)) return false;
    // Across the rectangle: a canvas parallel to the view plane maps exactly, a slanted one
    // nearly so.
    const float hx = std::max(size.x * 0.5f, 1e-3f), hy = std::max(size.y * 0.5f, 1e-3f);
    glm::vec2 x =
        (glm::vec2(project(c + glm::vec2(hx, 0))) - glm::vec2(project(c - glm::vec2(hx, 0)))) /
        (2 * hx);
    const glm::vec2 y =
        (glm::vec2(project(c + glm::vec2(0, hy))) - glm::vec2(project(c - glm::vec2(0, hy)))) /
        (2 * hy);
    glm::vec2 t = glm::vec2(centre) - x * c.x - y * c.y;
    // Seen from behind: mirrored about the rectangle's middle, so it still reads left to right.
    if (x.x * y.y - x.y * y.x < 0) {
        t += 2 * c.x * x;
        x = -x;
    }
    toScreen = {x, y, t};
    return true;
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
    // Also reached by nested canvases, which OnEnable did not register, and when the UI system may
    // no longer be found.
    if (auto* ui = Engine::Current().FindSystem<UiSystem>()) ui->Unregister(this);
    UiBehaviour::OnDisable();
}

}  // namespace engine
