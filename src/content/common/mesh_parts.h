#pragma once
// Meshes put together from the built-in primitives, so a figure or a symbol made of several shapes
// draws from one renderer (one transform to place) instead of one object per shape.

#include <initializer_list>
#include <string>

#include <glm/glm.hpp>

#include "platform/render/mesh.h"
#include "platform/render/primitives.h"

namespace content {

struct MeshPart {
    engine::PrimitiveType shape;
    glm::vec3 position{0.0f};
    glm::vec3 scale{1.0f};
    glm::vec3 eulerDegrees{0.0f};
    // The sub-mesh (material slot) the part draws with.
    int slot = 0;
};

// One mesh of the parts, each placed in the mesh's space; parts of a slot share a sub-mesh.
engine::MeshPtr CombineParts(std::string name, std::initializer_list<MeshPart> parts);

}  // namespace content
