#pragma once
// Named material values (colours, floats, vectors, textures) keyed by property id. A renderer's
// block overrides the same properties of its materials for that renderer alone, without copying
// the material; materials keep their own values in one too.

#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/texture.h"

namespace engine {

class MaterialPropertyBlock {
  public:
    void SetColor(int id, const glm::vec4& color);
    void SetColor(std::string_view name, const glm::vec4& color);
    // A missing colour reads as the fallback.
    glm::vec4 GetColor(int id, const glm::vec4& fallback = {0, 0, 0, 1}) const;
    const glm::vec4* FindColor(int id) const;

    void SetFloat(int id, float value);
    void SetFloat(std::string_view name, float value);
    float GetFloat(int id, float fallback = 0.0f) const;
    const float* FindFloat(int id) const;

    void SetVector(int id, const glm::vec4& value);
    glm::vec4 GetVector(int id, const glm::vec4& fallback = glm::vec4(0)) const;
    const glm::vec4* FindVector(int id) const;

    void SetTexture(int id, TexturePtr texture);
    void SetTexture(std::string_view name, TexturePtr texture);
    TexturePtr GetTexture(int id) const;
    // True when the id has a texture entry (which may be a deliberate none).
    bool HasTexture(int id) const;
    const TexturePtr* FindTexture(int id) const;

    bool HasProperty(int id) const;
    bool IsEmpty() const;
    void Clear();
    // Copies every value of `other` over this block's values.
    void CopyFrom(const MaterialPropertyBlock& other) { *this = other; }

  private:
    template <class T>
    struct Entry {
        int id;
        T value;
    };
    std::vector<Entry<glm::vec4>> _colors;
    std::vector<Entry<float>> _floats;
    std::vector<Entry<glm::vec4>> _vectors;
    std::vector<Entry<TexturePtr>> _textures;
};

}  // namespace engine
