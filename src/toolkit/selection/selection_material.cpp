#include "toolkit/selection/selection_material.h"

#include <stdexcept>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/unknown_value.h"
#include "util/utilities.h"

void MzSelectionMaterial::OnCreate() {
    _defaultPropertyBlock = engine::MaterialPropertyBlock{};
    _selectionPropertyBlock = engine::MaterialPropertyBlock{};
    if (render)
        render->GetPropertyBlock(_defaultPropertyBlock);
    else
        engine::Log::Error("MzSelectionMaterial on {0} has no renderer", GetGameObject().Name);

    engine::MaterialPropertyBlock& block = _selectionPropertyBlock;
    switch (selectionType) {
        case MaterialSelectionType::Both: {
            const TextureColorSelection& s = textureColorSelectionProperties;
            MzUtilities::SetBaseTexture(block, s.baseTexture);
            MzUtilities::SetBaseColor(block, s.baseColor);
            if (s.effectEmission) {
                MzUtilities::EnableEmission(block);
                MzUtilities::SetEmissionTexture(block, s.emissionTexture);
                MzUtilities::SetEmissionColor(block, s.emissionColor);
            }
            return;
        }
        case MaterialSelectionType::Color: {
            const ColorSelection& s = colorSelectionProperties;
            MzUtilities::SetBaseColor(block, s.baseColor);
            if (s.effectEmission) {
                MzUtilities::SetEmissionColor(block, s.emissionColor);
                MzUtilities::EnableEmission(block);
            }
            return;
        }
        case MaterialSelectionType::Texture: {
            const TextureSelection& s = textureSelectionProperties;
            MzUtilities::SetBaseTexture(block, s.baseTexture);
            if (s.effectEmission) {
                MzUtilities::EnableEmission(block);
                MzUtilities::SetEmissionTexture(block, s.emissionTexture);
            }
            return;
        }
    }
    engine::ThrowUnknownValue("selectionType", selectionType);
}

void MzSelectionMaterial::Select() {
    ApplyProperties(_selectionPropertyBlock);
}

void MzSelectionMaterial::Deselect() {
    ApplyProperties(_defaultPropertyBlock);
}

void MzSelectionMaterial::ApplyProperties(const engine::MaterialPropertyBlock& propertyBlock) {
    // A missing renderer is skipped silently here; OnCreate is where it gets logged.
    if (render) render->SetPropertyBlock(propertyBlock);
}
