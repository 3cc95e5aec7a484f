#include "platform/render/mesh_renderer.h"

#include <cmath>

#include "platform/core/transform.h"
#include "platform/render/outline.h"
#include "platform/render/render_frame.h"

namespace engine {

MeshRenderer::MeshRenderer() : _mesh(Primitives::Get(PrimitiveType::Cube)) {}

MeshRenderer::MeshRenderer(PrimitiveType primitive, MaterialPtr material)
    : _mesh(Primitives::Get(primitive)) {
    if (material) SetSharedMaterial(std::move(material));
}

void MeshRenderer::SetOutline(Outline* outline) {
    _outline = outline;
}

void MeshRenderer::Collect(RenderFrame& frame, const CollectContext& ctx) {
    const Mesh* mesh = _mesh.get();
    if (!mesh || mesh->indices.empty()) return;
    const glm::mat4& model = GetTransform().LocalToWorldMatrix();

    // World box from the local box: centre through the matrix, extents through its absolute value.
    const glm::vec3 lc = mesh->BoundsCenter();
    const glm::vec3 le = (mesh->BoundsMax() - mesh->BoundsMin()) * 0.5f;
    const glm::vec3 wc = glm::vec3(model * glm::vec4(lc, 1.0f));
    glm::vec3 we;
    for (int r = 0; r < 3; ++r)
        we[r] = std::abs(model[0][r]) * le.x + std::abs(model[1][r]) * le.y +
                std::abs(model[2][r]) * le.z;

    const Material* first = SharedMaterials().empty() ? nullptr : SharedMaterials().front().get();
    if (first && ctx.casters) {
        if (receiveShadows && we.y < 0.02f * std::max(we.x, we.z))
            ctx.receivers->push_back({wc - we, wc + we});
        else if (CastsOwnShadow() && first->GetShader().castsShadow)
            ctx.casters->push_back({wc - we, wc + we});
    }
    if (!ctx.Visible(wc, glm::length(we))) {
        ++frame.culled;
        return;
    }

    const float depth = glm::dot(wc - ctx.cameraPosition, ctx.cameraForward);
    const Outline* outline = _outline.Get();
    const int slots = static_cast<int>(SharedMaterials().size());
    for (int i = 0; i < slots; ++i) {
        const Material* material = SharedMaterials()[static_cast<std::size_t>(i)].get();
        if (!material) continue;
        const DrawItem& look = ResolveKept(i, *material);
        DrawItem& item =
            (look.blend == BlendMode::Opaque ? frame.opaque : frame.transparent)
                .emplace_back(look, mesh, std::min(i, mesh->SubMeshCount() - 1), model, depth);
        if (outline && i == 0 && outline->IsActiveAndEnabled()) {
            item.outline = true;
            item.outlineColor = outline->color;
            item.outlineWidth = outline->width;
        }
    }
}

}  // namespace engine
