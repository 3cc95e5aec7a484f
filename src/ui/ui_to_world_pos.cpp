/*
 * On enabling, projects the target point through the main camera and moves the element there;
 * without a camera or a target it stays where it was.
 */
#include "ui/ui_to_world_pos.h"

#include "platform/core/camera.h"
#include "platform/core/transform.h"

void MzUiToWorldPos::SetPlacementTransform(engine::Transform* placementTransform) {
    placementPosition = placementTransform;
}

void MzUiToWorldPos::OnEnable() {
    if (!_mainCamera) _mainCamera = engine::Camera::Main();
    if (!_mainCamera || !placementPosition) return;
    // The offset is added before projection, so it is in world units, not pixels.
    const glm::vec3 screen =
        _mainCamera->WorldToScreenPoint(placementPosition->Position() + offset);
    GetTransform().SetPosition({screen.x, screen.y, 0.0f});
}
