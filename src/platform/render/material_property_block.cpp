/*
 * Stores material values in four small lists, one per value type, each searched linearly by
 * property id. Setters go through Put and getters through Find, with name overloads first turning
 * the name into an id. The Find methods return null for a missing entry, which lets a caller tell
 * "not set" from a stored value equal to the fallback.
 */
#include "platform/render/material_property_block.h"

#include "platform/render/shader.h"

namespace engine {

namespace {

// Overwrites the entry with this id or appends one, so an id appears at most once per list and the
// first match is the only one.
template <class V, class T>
void Put(V& entries, int id, T value) {
    for (auto& e : entries)
        if (e.id == id) {
            e.value = std::move(value);
            return;
        }
    entries.push_back({id, std::move(value)});
}

// The pointer aims into the vector itself, so adding an entry of the same type or clearing the
// block can leave it dangling.
template <class V>
auto Find(const V& entries, int id) -> decltype(&entries.front().value) {
    for (auto& e : entries)
        if (e.id == id) return &e.value;
    return nullptr;
}

}  // namespace

void MaterialPropertyBlock::SetColor(int id, const glm::vec4& color) {
    Put(_colors, id, color);
}
void MaterialPropertyBlock::SetColor(std::string_view name, const glm::vec4& color) {
    SetColor(Shader::PropertyToId(name), color);
}
glm::vec4 MaterialPropertyBlock::GetColor(int id, const glm::vec4& fallback) const {
    const glm::vec4* c = FindColor(id);
    return c ? *c : fallback;
}
const glm::vec4* MaterialPropertyBlock::FindColor(int id) const {
    return Find(_colors, id);
}

void MaterialPropertyBlock::SetFloat(int id, float value) {
    Put(_floats, id, value);
}
void MaterialPropertyBlock::SetFloat(std::string_view name, float value) {
    SetFloat(Shader::PropertyToId(name), value);
}
float MaterialPropertyBlock::GetFloat(int id, float fallback) const {
    const float* f = FindFloat(id);
    return f ? *f : fallback;
}
const float* MaterialPropertyBlock::FindFloat(int id) const {
    return Find(_floats, id);
}

void MaterialPropertyBlock::SetVector(int id, const glm::vec4& value) {
    Put(_vectors, id, value);
}
glm::vec4 MaterialPropertyBlock::GetVector(int id, const glm::vec4& fallback) const {
    const glm::vec4* v = FindVector(id);
    return v ? *v : fallback;
}
const glm::vec4* MaterialPropertyBlock::FindVector(int id) const {
    return Find(_vectors, id);
}

void MaterialPropertyBlock::SetTexture(int id, TexturePtr texture) {
    Put(_textures, id, std::move(texture));
}
void MaterialPropertyBlock::SetTexture(std::string_view name, TexturePtr texture) {
    SetTexture(Shader::PropertyToId(name), std::move(texture));
}
TexturePtr MaterialPropertyBlock::GetTexture(int id) const {
    const TexturePtr* t = FindTexture(id);
    // Null comes back both for a missing entry and for a stored null texture; HasTexture tells
    // them apart.
    return t ? *t : nullptr;
}
bool MaterialPropertyBlock::HasTexture(int id) const {
    return FindTexture(id) != nullptr;
}
const TexturePtr* MaterialPropertyBlock::FindTexture(int id) const {
    return Find(_textures, id);
}

bool MaterialPropertyBlock::HasProperty(int id) const {
    // The lists are independent, so one id may hold, say, both a colour and a float; a match in
    // any list is enough.
    return FindColor(id) || FindFloat(id) || FindVector(id) || FindTexture(id);
}

bool MaterialPropertyBlock::IsEmpty() const {
    // An entry holding a null texture still counts as content.
    return _colors.empty() && _floats.empty() && _vectors.empty() && _textures.empty();
}

void MaterialPropertyBlock::Clear() {
    _colors.clear();
    _floats.clear();
    _vectors.clear();
    _textures.clear();
}

}  // namespace engine
