#include "toolkit/movement/movable_object.h"

#include <algorithm>

#include "platform/core/time.h"

void MzMovableObject::OnStart() {
    _transform = GetTransform();
}

void MzMovableObject::OnUpdate() {
    if (_targetedMovement) Step(_targetPos);
}

void MzMovableObject::Move(const glm::vec3& pos) {
    _targetedMovement = false;
    Step(pos);
}

void MzMovableObject::Move(const glm::vec3& pos, bool moveTillReach) {
    if (!moveTillReach || !lerp) {
        Move(pos);
        return;
    }
    _targetPos = pos;
    _targetedMovement = true;
}

void MzMovableObject::MovePos(const glm::vec3& pos) {
    GetTransform().SetLocalPosition(pos);
}

void MzMovableObject::Step(const glm::vec3& target) {
    // Moved before its start step (a unit placed and dragged in its first frame).
    if (!_transform) _transform = GetTransform();
    engine::Transform& self = *_transform;
    const float t = std::clamp(lerpSpeed * engine::Time::DeltaTime(), 0.0f, 1.0f);
    const glm::vec3 w = self.Position();
    // In world space, so a unit under a moved or turned parent still heads for the world point.
    self.SetPosition({w.x + (target.x - w.x) * t, w.y, w.z + (target.z - w.z) * t});
}
