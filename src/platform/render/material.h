#pragma once
// A shading model and its property values. Renderers share materials by pointer; asking a renderer
// for its own materials copies them so per-object changes leave the shared one alone.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/material_property_block.h"
#include "platform/render/shader.h"

namespace engine {

class Material;
using MaterialPtr = std::shared_ptr<Material>;

class Material {
  public:
    explicit Material(std::string name = "Material", const Shader* shader = nullptr);
    Material(const Material& other);
    Material& operator=(const Material& other);

    // A material of the named shader ("Lit" when the name is unknown) with a base colour.
    static MaterialPtr Create(std::string name, const glm::vec4& color = glm::vec4(1),
                              std::string_view shaderName = "Lit");
    MaterialPtr Clone() const { return std::make_shared<Material>(*this); }

    std::string Name;

    const Shader& GetShader() const { return *_shader; }
    void SetShader(const Shader& shader) {
        _shader = &shader;
        Touch();
    }

    // "_BaseColor" and "_BaseMap".
    glm::vec4 Color() const { return GetColor(Shader::BaseColorId()); }
    void SetColor(const glm::vec4& color) { SetColor(Shader::BaseColorId(), color); }
    TexturePtr MainTexture() const { return GetTexture(Shader::BaseMapId()); }
    void SetMainTexture(TexturePtr texture) { SetTexture(Shader::BaseMapId(), std::move(texture)); }
    // Repeats of the base map across the mesh's texture coordinates.
    glm::vec2 MainTextureScale() const;
    void SetMainTextureScale(const glm::vec2& scale);

    void SetColor(int id, const glm::vec4& color) {
        _properties.SetColor(id, color);
        Touch();
    }
    glm::vec4 GetColor(int id) const { return _properties.GetColor(id); }
    void SetFloat(int id, float value) {
        _properties.SetFloat(id, value);
        Touch();
    }
    float GetFloat(int id) const { return _properties.GetFloat(id); }
    void SetVector(int id, const glm::vec4& value) {
        _properties.SetVector(id, value);
        Touch();
    }
    glm::vec4 GetVector(int id) const { return _properties.GetVector(id); }
    void SetTexture(int id, TexturePtr texture) {
        _properties.SetTexture(id, std::move(texture));
        Touch();
    }
    TexturePtr GetTexture(int id) const { return _properties.GetTexture(id); }
    bool HasProperty(int id) const { return _properties.HasProperty(id); }
    const MaterialPropertyBlock& Properties() const { return _properties; }

    // Shader keywords; "_EmissionEnabled" switches emission on.
    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;
    const std::vector<std::string>& Keywords() const { return _keywords; }
    bool EmissionEnabled() const { return _emission; }

    // Changes with every change of the shader, a value or a keyword, to a number no material had
    // before (copies get their own): a renderer keeps what it resolved while it stays the same.
    std::uint64_t Version() const { return _version; }
    // A fresh number from the same count (renderers number their property blocks with it).
    static std::uint64_t NextVersion();

  private:
    void Touch() { _version = NextVersion(); }

    const Shader* _shader;
    MaterialPropertyBlock _properties;
    std::vector<std::string> _keywords;
    bool _emission = false;  // cached "_EmissionEnabled" keyword for the per-frame resolve
    std::uint64_t _version = NextVersion();
};

}  // namespace engine
