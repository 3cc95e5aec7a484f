#include "platform/render/material.h"

#include <algorithm>
#include <atomic>

namespace engine {

namespace {
constexpr std::string_view kEmissionKeyword = "_EmissionEnabled";
}

// A null shader becomes the default one, so GetShader can dereference the pointer unchecked.
Material::Material(std::string name, const Shader* shader)
    : Name(std::move(name)), _shader(shader ? shader : &Shader::Default()) {
    _properties.SetColor(Shader::BaseColorId(), glm::vec4(1));
    _properties.SetColor(Shader::EmissionColorId(), glm::vec4(0, 0, 0, 1));
}

Material::Material(const Material& other)
    : Name(other.Name),
      _shader(other._shader),
      _properties(other._properties),
      _keywords(other._keywords),
      _emission(other._emission) {}

Material& Material::operator=(const Material& other) {
    if (this == &other) return *this;
    Name = other.Name;
    _shader = other._shader;
    _properties = other._properties;
    _keywords = other._keywords;
    _emission = other._emission;
    Touch();
    return *this;
}

std::uint64_t Material::NextVersion() {
    static std::atomic<std::uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

MaterialPtr Material::Create(std::string name, const glm::vec4& color,
                             std::string_view shaderName) {
    auto m = std::make_shared<Material>(std::move(name), Shader::Find(shaderName));
    m->SetColor(color);
    return m;
}

glm::vec2 Material::MainTextureScale() const {
    // The scale sits in x and y of a vector; an unset one reads as 1, a single repeat.
    const glm::vec4* st = _properties.FindVector(Shader::MainTexScaleId());
    return st ? glm::vec2(st->x, st->y) : glm::vec2(1);
}

void Material::SetMainTextureScale(const glm::vec2& scale) {
    _properties.SetVector(Shader::MainTexScaleId(), glm::vec4(scale, 0, 0));
    Touch();
}

void Material::EnableKeyword(std::string_view keyword) {
    if (!IsKeywordEnabled(keyword)) _keywords.emplace_back(keyword);
    if (keyword == kEmissionKeyword) _emission = true;
    Touch();
}

void Material::DisableKeyword(std::string_view keyword) {
    std::erase_if(_keywords, [&](const std::string& k) { return k == keyword; });
    if (keyword == kEmissionKeyword) _emission = false;
    Touch();
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
    return std::find(_keywords.begin(), _keywords.end(), keyword) != _keywords.end();
}

}  // namespace engine
