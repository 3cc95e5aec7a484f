#include "toolkit/animation/billboard.h"

#include "platform/core/transform.h"

void MzBillboard::OnCreate() {
    _mainCamera = engine::Camera::Main();
}

void MzBillboard::OnUpdate() {
    // A billboard built before the scene's camera woke finds it on its first frame instead.
    if (!_mainCamera) _mainCamera = engine::Camera::Main();
    if (!_mainCamera) return;
    engine::Transform& self = GetTransform();
    const glm::vec3 d = _mainCamera->GetTransform().Rotation() * _offset;
    const glm::vec3 up = self.Rotation() * glm::vec3(0.0f, 1.0f, 0.0f);
    self.LookAt(self.Position() + d, up);
}
