#include "content/common/mesh_parts.h"

#include <algorithm>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/transform.h"

namespace content {

engine::MeshPtr CombineParts(std::string name, std::initializer_list<MeshPart> parts) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->Name = std::move(name);
    int slots = 0;
    for (const MeshPart& p : parts) slots = std::max(slots, p.slot + 1);
    for (int slot = 0; slot < slots; ++slot) {
        engine::SubMesh sub;
        sub.firstIndex = static_cast<std::uint32_t>(mesh->indices.size());
        for (const MeshPart& p : parts) {
            if (p.slot != slot) continue;
            const engine::Mesh& source = *engine::Primitives::Get(p.shape);
            const glm::mat4 m = glm::translate(glm::mat4(1.0f), p.position) *
                                glm::mat4_cast(engine::EulerToQuat(p.eulerDegrees)) *
                                glm::scale(glm::mat4(1.0f), p.scale);
            const glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(m)));
            const auto base = static_cast<std::uint32_t>(mesh->vertices.size());
            for (const engine::MeshVertex& v : source.vertices)
                mesh->vertices.push_back({glm::vec3(m * glm::vec4(v.position, 1.0f)),
                                          glm::normalize(n * v.normal), v.uv});
            // Indices of the whole source mesh (its sub-meshes, if any, run over all of them).
            for (std::uint32_t i : source.indices) mesh->indices.push_back(base + i);
        }
        sub.indexCount = static_cast<std::uint32_t>(mesh->indices.size()) - sub.firstIndex;
        mesh->subMeshes.push_back(sub);
    }
    mesh->MarkDirty();
    return mesh;
}

}  // namespace content
