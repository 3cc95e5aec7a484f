#pragma once
// Base of everything drawn in the 3D pass. A renderer has material slots (shared materials, or its
// own copies), an optional property block that overrides material values for this renderer alone,
// and registers with the render system while it is live.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/render/material.h"
#include "platform/render/material_property_block.h"
#include "platform/render/render_frame.h"

namespace engine {

class RenderSystem;
class ContactShadow;
struct RenderFrame;
struct DrawItem;

// What a renderer needs to know about the frame being prepared.
struct CollectContext {
    glm::vec4 planes[6];  // view volume, inward facing (a point p is inside when dot(n,p)+d >= 0)
    bool cull = false;
    glm::mat4 view{1.0f};
    glm::vec3 cameraPosition{0.0f};
    glm::vec3 cameraRight{1, 0, 0};
    glm::vec3 cameraUp{0, 1, 0};
    glm::vec3 cameraForward{0, 0, 1};

    // World boxes of shadow casters and of flat receivers, gathered for contact shadows.
    struct Box {
        glm::vec3 min, max;
    };
    std::vector<Box>* casters = nullptr;
    std::vector<Box>* receivers = nullptr;

    bool Visible(const glm::vec3& centre, float radius) const;
};

class Renderer : public Component {
  public:
    Renderer();
    ~Renderer() override;

    // The material list as assigned (shared between renderers unless copied).
    const std::vector<MaterialPtr>& SharedMaterials() const { return _materials; }
    void SetSharedMaterials(std::vector<MaterialPtr> materials);
    MaterialPtr SharedMaterial() const { return _materials.empty() ? nullptr : _materials.front(); }
    void SetSharedMaterial(MaterialPtr material);

    // This renderer's own materials: the first call replaces every shared entry by a copy, so
    // changes through them touch this renderer only. Later calls return the same copies.
    const std::vector<MaterialPtr>& Materials();
    // Assigns the list as this renderer's own materials (no further copy is made).
    void SetMaterials(std::vector<MaterialPtr> materials);
    MaterialPtr GetMaterial();  // own copy of slot 0 (none when there are no slots)
    void SetMaterial(MaterialPtr material);

    // Copies this renderer's block into `out` (empty when none is set).
    void GetPropertyBlock(MaterialPropertyBlock& out) const { out = _block; }
    // Copies `block` in; an empty block clears the overrides.
    void SetPropertyBlock(const MaterialPropertyBlock& block) {
        _block = block;
        _blockVersion = Material::NextVersion();
    }
    const MaterialPropertyBlock& PropertyBlock() const { return _block; }
    bool HasPropertyBlock() const { return !_block.IsEmpty(); }

    bool castShadows = true;
    bool receiveShadows = true;

    // Adds this renderer's draws to the frame unless it lies outside the view (then it counts
    // itself in frame.culled). The render system calls it for every live renderer.
    virtual void Collect(RenderFrame& frame, const CollectContext& ctx) = 0;
    // Advances per-frame state (particles) by scaled seconds; called in the late-frame phase.
    virtual void Advance(float /*dt*/) {}
    virtual bool NeedsAdvance() const { return false; }

  protected:
    void OnEnable() override;
    void OnDisable() override;
    // Resolves a material with this renderer's property block into the draw's shading values.
    void Resolve(const Material& material, DrawItem& item) const;
    // The same, kept per material slot while neither the material nor the block changes: only
    // the shading values of the result are set (no mesh, matrix or depth). A kept look is found
    // inline; a changed one is resolved again out of line.
    const DrawItem& ResolveKept(int slot, const Material& material) {
        const auto at = static_cast<std::size_t>(slot);
        if (at < _resolved.size()) {
            const Resolved& r = _resolved[at];
            if (r.material == &material && r.version == material.Version() &&
                r.block == _blockVersion)
                return r.look;
        }
        return ResolveAgain(slot, material);
    }

    // Casts its own contact shadow (not part of a ContactShadow group).
    bool CastsOwnShadow() const { return castShadows && !_shadowGroup; }

  private:
    friend class RenderSystem;
    friend class ContactShadow;
    const DrawItem& ResolveAgain(int slot, const Material& material);
    std::vector<MaterialPtr> _materials;
    std::vector<bool> _owned;  // slot holds this renderer's own copy
    MaterialPropertyBlock _block;
    std::uint64_t _blockVersion = 0;
    struct Resolved {
        const Material* material = nullptr;
        std::uint64_t version = 0, block = 0;
        DrawItem look;
    };
    std::vector<Resolved> _resolved;
    RenderSystem* _system = nullptr;
    int _slot = -1;
    Ref<ContactShadow> _shadowGroup;
};

}  // namespace engine
