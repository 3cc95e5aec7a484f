#include "platform/nav/nav_mesh_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/collider.h"
#include "platform/physics/sphere_collider.h"

namespace engine {

namespace {
constexpr int kSlices = 12;     // around the axis of a round shape
constexpr int kHalfStacks = 3;  // from a pole to the equator
// Keeps a collider with a zero size or scale from collapsing into triangles without a normal.
constexpr float kMinSize = 1e-4f;
}  // namespace

void NavMeshGeometry::AddBox(const glm::vec3& center, const glm::quat& rotation,
                             const glm::vec3& h) {
    const int base = VertexCount();
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 corner((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
        const glm::vec3 p = center + rotation * corner;
        vertices.insert(vertices.end(), {p.x, p.y, p.z});
    }
    // Counter-clockwise seen from outside (Recast takes +Y faces wound this way as walkable).
    static constexpr int kFaces[12][3] = {
        {2, 6, 7}, {2, 7, 3},  // +Y
        {0, 1, 5}, {0, 5, 4},  // -Y
        {1, 3, 7}, {1, 7, 5},  // +X
        {0, 4, 6}, {0, 6, 2},  // -X
        {4, 5, 7}, {4, 7, 6},  // +Z
        {0, 2, 3}, {0, 3, 1},  // -Z
    };
    for (const auto& f : kFaces)
        triangles.insert(triangles.end(), {base + f[0], base + f[1], base + f[2]});
}

void NavMeshGeometry::AddRound(const glm::vec3& center, const glm::vec3& axis, float radius,
                               float halfLength) {
    // A frame around the axis.
    const glm::vec3 up = glm::normalize(axis);
    const glm::vec3 helper = std::abs(up.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    const glm::vec3 side = glm::normalize(glm::cross(helper, up));
    const glm::vec3 front = glm::cross(up, side);
    const int base = VertexCount();
    // Rings from the bottom pole to the top one; the equator twice, once per cap, so a capsule
    // gets its straight middle.
    const int rings = 2 * (kHalfStacks + 1);
    for (int r = 0; r < rings; ++r) {
        const bool top = r > kHalfStacks;
        const int step = top ? r - 1 : r;  // 0..2*kHalfStacks
        const float phi =
            std::numbers::pi_v<float> * (static_cast<float>(step) / (2 * kHalfStacks) - 0.5f);
        const glm::vec3 ringCenter =
            center + up * (radius * std::sin(phi) + (top ? halfLength : -halfLength));
        const float ringRadius = radius * std::cos(phi);
        for (int s = 0; s < kSlices; ++s) {
            const float theta = 2 * std::numbers::pi_v<float> * static_cast<float>(s) / kSlices;
            const glm::vec3 p =
                ringCenter + ringRadius * (std::cos(theta) * side + std::sin(theta) * front);
            vertices.insert(vertices.end(), {p.x, p.y, p.z});
        }
    }
    for (int r = 0; r + 1 < rings; ++r)
        for (int s = 0; s < kSlices; ++s) {
            const int a = base + r * kSlices + s;
            const int b = base + r * kSlices + (s + 1) % kSlices;
            const int c = a + kSlices;
            const int d = b + kSlices;
            triangles.insert(triangles.end(), {a, d, c, a, b, d});
        }
}

void NavMeshGeometry::AddCollider(const Collider& collider) {
    const Transform& t = collider.GetTransform();
    const glm::vec3 scale = glm::abs(t.LossyScale());
    const glm::quat rotation = t.Rotation();
    const glm::vec3 center = t.Position() + rotation * (t.LossyScale() * collider.center);
    if (auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
        AddBox(center, rotation, glm::max(glm::abs(box->size) * scale * 0.5f, glm::vec3(kMinSize)));
    } else if (auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) {
        const float r =
            std::max(std::abs(sphere->radius) * std::max({scale.x, scale.y, scale.z}), kMinSize);
        AddRound(center, glm::vec3(0, 1, 0), r, 0);
    } else if (auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider)) {
        // Sized the way the physical world sizes it.
        const int a = std::clamp(capsule->direction, 0, 2);
        const float across = std::max(scale[(a + 1) % 3], scale[(a + 2) % 3]);
        const float r = std::max(std::abs(capsule->radius) * across, kMinSize);
        const float h = std::max(std::abs(capsule->height) * scale[a], 2 * r);
        glm::vec3 local(0.0f);
        local[a] = 1;
        AddRound(center, rotation * local, r, h / 2 - r);
    }
}

NavMeshGeometry NavMeshGeometry::FromStaticColliders(LayerMask layers) {
    NavMeshGeometry g;
    for (Collider* c : Engine::Current().FindAllActive<Collider>()) {
        if (c->isTrigger || c->AttachedRigidbody() || !layers.Contains(c->GetGameObject().Layer))
            continue;
        g.AddCollider(*c);
    }
    return g;
}

}  // namespace engine
