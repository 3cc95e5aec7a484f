#pragma once
// The built-in meshes, made once and shared. Sizes: cube 1 on each side; sphere 1 across; plane
// 10 x 10 on XZ facing +Y; quad 1 x 1 on XY facing -Z (towards a camera looking along +Z);
// cylinder and capsule 1 across and 2 tall along Y; torus 0.86 across (tube radius 0.08) lying on
// XZ; ring a flat annulus on XZ facing +Y (0.8 across, 0.1 wide). Symbols on tiles use the last
// two.

#include <string_view>

#include "platform/render/mesh.h"

namespace engine {

enum class PrimitiveType { Cube, Sphere, Plane, Quad, Cylinder, Capsule, Torus, Ring };

class Primitives {
  public:
    static const MeshPtr& Get(PrimitiveType type);
    static const char* Name(PrimitiveType type);

    // Fresh meshes with other proportions.
    static MeshPtr MakeBox(const glm::vec3& size);
    static MeshPtr MakeSphere(float radius, int segments, int rings);
    static MeshPtr MakePlane(const glm::vec2& size, int divisions);
    static MeshPtr MakeCylinder(float radius, float height, int segments);
    static MeshPtr MakeCapsule(float radius, float height, int segments, int rings);
    static MeshPtr MakeTorus(float majorRadius, float minorRadius, int segments, int sides);
    static MeshPtr MakeRing(float innerRadius, float outerRadius, int segments);
};

}  // namespace engine
