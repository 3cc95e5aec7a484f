/*
 * Gives each mesh a process-wide id and keeps its bounds and version in step with its vertices.
 * Code that edits the public vectors must call MarkDirty afterwards, or the bounds and version
 * stay stale; RecalculateNormals does so itself.
 */
#include "platform/render/mesh.h"

#include <algorithm>
#include <atomic>

namespace engine {

namespace {
std::atomic<std::uint64_t> g_nextMeshId{0};
Mesh::ReleaseHook g_meshReleaseHook = nullptr;
}  // namespace

// Incrementing first makes ids start at 1.
Mesh::Mesh() : _id(++g_nextMeshId) {}

Mesh::~Mesh() {
    if (g_meshReleaseHook) g_meshReleaseHook(_id);
}

void Mesh::MarkDirty() {
    ++_version;
    if (vertices.empty()) {
        _min = _max = glm::vec3(0);
        _radius = 0;
        return;
    }
    _min = _max = vertices.front().position;
    for (const auto& v : vertices) {
        _min = glm::min(_min, v.position);
        _max = glm::max(_max, v.position);
    }
    // The radius runs to the farthest vertex from the box centre, which can be less than the half
    // diagonal.
    const glm::vec3 c = BoundsCenter();
    float r2 = 0;
    for (const auto& v : vertices) {
        const glm::vec3 d = v.position - c;
        r2 = std::max(r2, glm::dot(d, d));
    }
    _radius = std::sqrt(r2);
}

SubMesh Mesh::GetSubMesh(int index) const {
    if (subMeshes.empty()) return {0, static_cast<std::uint32_t>(indices.size())};
    // Out-of-range indices clamp: with 3 sub-meshes, index 5 gives the last.
    index = std::clamp(index, 0, static_cast<int>(subMeshes.size()) - 1);
    return subMeshes[static_cast<std::size_t>(index)];
}

void Mesh::RecalculateNormals() {
    for (auto& v : vertices) v.normal = glm::vec3(0);
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        MeshVertex& a = vertices[indices[i]];
        MeshVertex& b = vertices[indices[i + 1]];
        MeshVertex& c = vertices[indices[i + 2]];
        // Left unnormalised, the cross product is twice the triangle's area long, so larger
        // triangles weigh more in the shared normals.
        const glm::vec3 n = glm::cross(b.position - a.position, c.position - a.position);
        a.normal += n;
        b.normal += n;
        c.normal += n;
    }
    for (auto& v : vertices) {
        const float len = glm::length(v.normal);
        // Vertices no triangle uses, or whose normals cancel out, point up.
        v.normal = len > 1e-12f ? v.normal / len : glm::vec3(0, 1, 0);
    }
    MarkDirty();
}

void Mesh::SetReleaseHook(ReleaseHook hook) {
    g_meshReleaseHook = hook;
}

}  // namespace engine
