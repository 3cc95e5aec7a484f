#pragma once
// Slides its object in the horizontal plane toward a point: one smoothing step per call of
// Move(pos) (a dragged unit following the pointer each frame), or continuously, one step a frame,
// after Move(pos, true). The continuous movement has no arrival test: it converges on the target
// until the next Move(pos). The height never changes; the target's y is ignored.

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"
#include "toolkit/movement/movable.h"

class MzMovableObject : public engine::Component, public IMzMovable {
  public:
    // Allows continuous movement.
    bool lerp = true;
    // Smoothing rate per second: each step covers lerpSpeed x frame time of the remaining way.
    float lerpSpeed = 10.0f;

    // Stops any continuous movement and takes one step toward pos.
    void Move(const glm::vec3& pos) override;
    // With moveTillReach (and lerp) keeps stepping toward pos every frame; otherwise Move(pos).
    void Move(const glm::vec3& pos, bool moveTillReach);
    // Puts the object at the local position pos at once.
    void MovePos(const glm::vec3& pos);

    bool TargetedMovement() const { return _targetedMovement; }
    const glm::vec3& TargetPos() const { return _targetPos; }

  protected:
    void OnStart() override;
    void OnUpdate() override;

  private:
    void Step(const glm::vec3& target);

    engine::Ref<engine::Transform> _transform;
    bool _targetedMovement = false;
    glm::vec3 _targetPos{0.0f};
};
