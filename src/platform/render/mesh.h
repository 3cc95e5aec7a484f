#pragma once
// Triangle geometry in local space: positions, normals, texture coordinates and sub-meshes (index
// ranges, one per material slot). The GPU backend uploads it on first use and again after
// MarkDirty().

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
};

struct SubMesh {
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

class Mesh;
using MeshPtr = std::shared_ptr<Mesh>;

class Mesh {
  public:
    Mesh();
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    std::string Name;
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    // Empty means one sub-mesh over all indices.
    std::vector<SubMesh> subMeshes;

    // Recomputes the bounds and tells the backend to upload again.
    void MarkDirty();
    std::uint64_t Version() const { return _version; }
    std::uint64_t Id() const { return _id; }

    const glm::vec3& BoundsMin() const { return _min; }
    const glm::vec3& BoundsMax() const { return _max; }
    glm::vec3 BoundsCenter() const { return (_min + _max) * 0.5f; }
    float BoundsRadius() const { return _radius; }  // around the bounds centre

    int SubMeshCount() const { return subMeshes.empty() ? 1 : static_cast<int>(subMeshes.size()); }
    SubMesh GetSubMesh(int index) const;

    // Smooth normals from the triangles (for generated shapes).
    void RecalculateNormals();

    using ReleaseHook = void (*)(std::uint64_t id);
    static void SetReleaseHook(ReleaseHook hook);

  private:
    std::uint64_t _id;
    std::uint64_t _version = 1;
    glm::vec3 _min{0};
    glm::vec3 _max{0};
    float _radius = 0;
};

}  // namespace engine
