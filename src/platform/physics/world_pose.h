#pragma once
// World poses of transforms as the physics world sees them, and the cheap test for "unchanged".

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstddef>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"

namespace engine::detail {

// World position, rotation and scale of a transform, composed through its parents the way the
// hierarchy applies them (no shear).
struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    bool operator==(const Pose&) const = default;
};

Pose WorldPose(const GameObject& go);
Pose WorldPose(const Transform& t);

// The local values of a transform and its ancestors as last seen: unchanged values mean an
// unchanged world pose.
class LocalChain {
  public:
    // Walks objects, not transforms: those accessors are inline and this runs for every
    // collider every step.
    bool Same(const GameObject& go) const {
        std::size_t i = 0;
        for (const GameObject* g = &go; g; g = g->Parent(), ++i) {
            if (i >= _links.size()) return false;
            const Link& l = _links[i];
            const Transform& t = g->GetTransform();
            if (l.t != &t || l.position != t.LocalPosition() || l.rotation != t.LocalRotation() ||
                l.scale != t.LocalScale())
                return false;
        }
        return i == _links.size();
    }
    void Take(const GameObject& go) {
        _links.clear();
        for (const GameObject* g = &go; g; g = g->Parent()) {
            const Transform& t = g->GetTransform();
            _links.push_back({&t, t.LocalPosition(), t.LocalRotation(), t.LocalScale()});
        }
    }

  private:
    struct Link {
        const Transform* t;
        glm::vec3 position;
        glm::quat rotation;
        glm::vec3 scale;
    };
    std::vector<Link> _links;
};

}  // namespace engine::detail
