#pragma once
// Material property ids and the emission keyword used by selection highlighting. Part of the
// MzConstants namespace, which the game flow extends with its own groups.

#include <string_view>

#include "platform/render/shader.h"

namespace MzConstants::MaterialConstants {

namespace ShaderIds {
inline const int BaseMap = engine::Shader::PropertyToId("_BaseMap");
inline const int BaseColor = engine::Shader::PropertyToId("_BaseColor");
inline const int EmissionMap = engine::Shader::PropertyToId("_EmissionMap");
inline const int EmissionColor = engine::Shader::PropertyToId("_EmissionColor");
inline const int EmissionEnabled = engine::Shader::PropertyToId("_EmissionEnabled");
}  // namespace ShaderIds

namespace Keywords {
// The same text as the property name.
inline constexpr std::string_view Emission = "_EmissionEnabled";
}  // namespace Keywords

}  // namespace MzConstants::MaterialConstants
