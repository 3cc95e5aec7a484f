#pragma once
// The shading models a material can use, and the numeric ids of named material properties.
// Property names map to ids once per run; code keeps the id and looks values up by it.

#include <string>
#include <string_view>

namespace engine {

enum class BlendMode : unsigned char;

class Shader {
  public:
    std::string Name;
    bool lit = true;          // directional light and ambient; false draws the flat colour
    BlendMode blend{};        // opaque, alpha blended or additive
    bool castsShadow = true;  // contact shadow under objects drawn with it

    // "Lit" (the default), "Unlit", "Transparent" (lit, alpha blended), "Unlit/Transparent",
    // "Additive". Null for an unknown name.
    static const Shader* Find(std::string_view name);
    static const Shader& Default();

    // Same name, same id, for the whole run. Ids start at 1; 0 is never a property.
    static int PropertyToId(std::string_view name);
    // The name behind an id, or empty.
    static const std::string& IdToName(int id);

    // The ids of the properties the engine's shaders read.
    static int BaseColorId();
    static int BaseMapId();
    static int EmissionColorId();
    static int EmissionMapId();
    static int EmissionEnabledId();
    static int MainTexScaleId();  // "_BaseMap_ST": xy tiling of the base map
};

}  // namespace engine
