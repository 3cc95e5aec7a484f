/*
 * Computes a world pose by starting from an object's local values and applying each parent in turn
 * up to the root.
 */
#include "platform/physics/world_pose.h"

namespace engine::detail {

Pose WorldPose(const GameObject& go) {
    const Transform& t = go.GetTransform();
    Pose w{t.LocalPosition(), t.LocalRotation(), t.LocalScale()};
    for (const GameObject* g = go.Parent(); g; g = g->Parent()) {
        const Transform& p = g->GetTransform();
        // A parent at x = 10 with scale 2 puts a child at local x = 3 at 16.
        w.position = p.LocalPosition() + p.LocalRotation() * (p.LocalScale() * w.position);
        w.rotation = p.LocalRotation() * w.rotation;
        w.scale = p.LocalScale() * w.scale;
    }
    return w;
}
Pose WorldPose(const Transform& t) {
    return WorldPose(t.GetGameObject());
}
}  // namespace engine::detail
