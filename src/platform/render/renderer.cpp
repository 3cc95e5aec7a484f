#include "platform/render/renderer.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/contact_shadow.h"
#include "platform/render/render_frame.h"
#include "platform/render/render_system.h"

namespace engine {

Renderer::Renderer() = default;

Renderer::~Renderer() {
    // Unregister clears _system, so this does nothing when OnDisable has already run.
    if (_system) _system->Unregister(this);
}

void Renderer::SetSharedMaterials(std::vector<MaterialPtr> materials) {
    _materials = std::move(materials);
    _owned.assign(_materials.size(), false);
}

void Renderer::SetSharedMaterial(MaterialPtr material) {
    if (_materials.empty()) {
        _materials.push_back(std::move(material));
        _owned.push_back(false);
    } else {
        _materials[0] = std::move(material);
        _owned[0] = false;
    }
}

const std::vector<MaterialPtr>& Renderer::Materials() {
    for (std::size_t i = 0; i < _materials.size(); ++i) {
        // Owned slots are skipped so repeated calls return the same copies, and empty slots stay
        // empty and unowned.
        if (_owned[i] || !_materials[i]) continue;
        auto copy = _materials[i]->Clone();
        copy->Name += " (Instance)";
        _materials[i] = std::move(copy);
        _owned[i] = true;
    }
    return _materials;
}

void Renderer::SetMaterials(std::vector<MaterialPtr> materials) {
    _materials = std::move(materials);
    // Marked as owned, so later edits through Materials() reach the very objects passed in.
    _owned.assign(_materials.size(), true);
}

MaterialPtr Renderer::GetMaterial() {
    if (_materials.empty()) return nullptr;
    // Clones slot 0 alone; the other slots stay shared until Materials() is called.
    if (!_owned[0] && _materials[0]) {
        auto copy = _materials[0]->Clone();
        copy->Name += " (Instance)";
        _materials[0] = std::move(copy);
        _owned[0] = true;
    }
    return _materials[0];
}

void Renderer::SetMaterial(MaterialPtr material) {
    if (_materials.empty()) {
        _materials.push_back(std::move(material));
        _owned.push_back(true);
    } else {
        _materials[0] = std::move(material);
        _owned[0] = true;
    }
}

void Renderer::OnEnable() {
    Engine::Current().GetSystem<RenderSystem>().Register(this);
}

void Renderer::OnDisable() {
    // Uses the stored system, so it leaves the one it joined and does nothing once that system is
    // gone.
    if (_system) _system->Unregister(this);
}

}  // namespace engine

namespace engine {

// Tests a sphere against planes of unit length. With radius 1, a centre 0.5 outside a plane is
// kept and one 1.5 outside is rejected. A sphere near a corner can pass while being out of view,
// which costs a draw but loses nothing visible.
bool CollectContext::Visible(const glm::vec3& centre, float radius) const {
    if (!cull) return true;
    for (const glm::vec4& p : planes)
        if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
    return true;
}

const DrawItem& Renderer::ResolveAgain(int slot, const Material& material) {
    const auto at = static_cast<std::size_t>(slot);
    if (_resolved.size() <= at) _resolved.resize(at + 1);
    Resolved& r = _resolved[at];
    Resolve(material, r.look);
    r.material = &material;
    r.version = material.Version();
    r.block = _blockVersion;
    return r.look;
}

// Each value is looked up in the property block first, then in the material, then falls back to a
// default.
void Renderer::Resolve(const Material& material, DrawItem& item) const {
    const MaterialPropertyBlock& mat = material.Properties();
    const bool hasBlock = !_block.IsEmpty();
    auto color = [&](int id, const glm::vec4& fallback) {
        if (hasBlock)
            if (const glm::vec4* c = _block.FindColor(id)) return *c;
        const glm::vec4* c = mat.FindColor(id);
        return c ? *c : fallback;
    };
    auto texture = [&](int id) -> const Texture* {
        // An entry found in the block wins even if its texture pointer is null, so a block can
        // take a texture away.
        if (hasBlock)
            if (const TexturePtr* t = _block.FindTexture(id)) return t->get();
        const TexturePtr* t = mat.FindTexture(id);
        return t ? t->get() : nullptr;
    };
    item.baseColor = color(Shader::BaseColorId(), glm::vec4(1));
    item.baseMap = texture(Shader::BaseMapId());
    const glm::vec4* st = hasBlock ? _block.FindVector(Shader::MainTexScaleId()) : nullptr;
    if (!st) st = mat.FindVector(Shader::MainTexScaleId());
    item.mapScale = st ? glm::vec2(st->x, st->y) : glm::vec2(1);

    // The block's float can switch emission on or off against the material's own setting.
    bool emission = material.EmissionEnabled();
    if (hasBlock)
        if (const float* on = _block.FindFloat(Shader::EmissionEnabledId())) emission = *on != 0.0f;
    if (emission) {
        item.emission = glm::vec3(color(Shader::EmissionColorId(), glm::vec4(0, 0, 0, 1)));
        item.emissionMap = texture(Shader::EmissionMapId());
    } else {
        // Written explicitly so a reused item carries no old glow.
        item.emission = glm::vec3(0);
        item.emissionMap = nullptr;
    }
    const Shader& shader = material.GetShader();
    item.lit = shader.lit;
    item.blend = shader.blend;
    // A see-through base colour on an opaque shader still blends, so fades work on any material.
    if (item.blend == BlendMode::Opaque && item.baseColor.a < 0.999f) item.blend = BlendMode::Alpha;
}

}  // namespace engine
