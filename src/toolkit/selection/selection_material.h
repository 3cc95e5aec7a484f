/*
 * Holds the settings of the material effect and the two blocks it swaps between. Three settings
 * structs sit side by side and selectionType decides which one is read; the other two are ignored
 * even when filled in. The blocks are filled in OnCreate, so before that the accessors return
 * default-constructed ones.
 */
#pragma once
// Shows selection by swapping the renderer's material property block: a selection block built once
// from the configured texture and colour settings, and the renderer's own block put back on
// deselection.

#include <cstdint>

#include <glm/glm.hpp>

#include "platform/core/ref.h"
#include "platform/render/material_property_block.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"
#include "toolkit/selection/selection_base.h"

// A value outside 0 to 2 makes OnCreate throw std::out_of_range.
enum class MaterialSelectionType : std::int32_t { Texture = 0, Color = 1, Both = 2 };

// Read only in the Texture mode, which sets no colours. The emission texture counts only when
// effectEmission is true.
struct TextureSelection {
    engine::TexturePtr baseTexture;
    bool effectEmission = false;
    engine::TexturePtr emissionTexture;
};

// Read only in the Color mode. The base colour is written even when left at its default of 1 in
// all four channels; the emission colour is written only with effectEmission.
struct ColorSelection {
    bool transparent = false;
    glm::vec4 baseColor{1.0f};
    bool effectEmission = false;
    glm::vec4 emissionColor{0.0f, 0.0f, 0.0f, 1.0f};
};

// Read only in the Both mode, which is the default. Its textures and colours are its own, so
// values entered in the two structs above do not carry over.
struct TextureColorSelection {
    bool transparent = false;
    engine::TexturePtr baseTexture;
    glm::vec4 baseColor{1.0f};
    bool effectEmission = false;
    engine::TexturePtr emissionTexture;
    glm::vec4 emissionColor{0.0f, 0.0f, 0.0f, 1.0f};
};

class MzSelectionMaterial : public MzSelectionBase {
  public:
    engine::Ref<engine::Renderer> render;
    MaterialSelectionType selectionType = MaterialSelectionType::Both;
    TextureSelection textureSelectionProperties;
    ColorSelection colorSelectionProperties;
    TextureColorSelection textureColorSelectionProperties;

    bool IsTextureSelection() const { return selectionType == MaterialSelectionType::Texture; }
    bool IsColorSelection() const { return selectionType == MaterialSelectionType::Color; }
    bool IsTextureColorSelection() const { return selectionType == MaterialSelectionType::Both; }

    void Select() override;
    void Deselect() override;
    // Both Select and Deselect reach the renderer through this call, so an override changes the
    // two alike.
    virtual void ApplyProperties(const engine::MaterialPropertyBlock& propertyBlock);

    // The references point into this component, so they must not be kept longer than it lives.
    const engine::MaterialPropertyBlock& DefaultBlock() const { return _defaultPropertyBlock; }
    const engine::MaterialPropertyBlock& SelectionBlock() const { return _selectionPropertyBlock; }

  protected:
    void OnCreate() override;

  private:
    engine::MaterialPropertyBlock _defaultPropertyBlock;
    engine::MaterialPropertyBlock _selectionPropertyBlock;
};
