#pragma once
// The triangles a navigation mesh is built from: the static colliders of the loaded scenes on the
// chosen layers, in world space (boxes exactly, spheres and capsules as low polyhedra).

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <vector>

#include "platform/physics/layer_mask.h"

namespace engine {

class Collider;

struct NavMeshGeometry {
    std::vector<float> vertices;  // x, y, z per vertex
    std::vector<int> triangles;   // three vertex indices per triangle

    int VertexCount() const { return static_cast<int>(vertices.size() / 3); }
    int TriangleCount() const { return static_cast<int>(triangles.size() / 3); }
    bool Empty() const { return triangles.empty(); }

    // A box of `halfExtents` around `center`, turned by `rotation`.
    void AddBox(const glm::vec3& center, const glm::quat& rotation, const glm::vec3& halfExtents);
    // A capsule whose cap centres lie `halfLength` either side of `center` along `axis` (unit);
    // a sphere when `halfLength` is 0.
    void AddRound(const glm::vec3& center, const glm::vec3& axis, float radius, float halfLength);
    // The collider's shape where its object is now.
    void AddCollider(const Collider& collider);

    // Every live, solid collider of the loaded scenes that has no body, on `layers`.
    static NavMeshGeometry FromStaticColliders(LayerMask layers);
};

}  // namespace engine
