#pragma once
// Draws a mesh (a built-in primitive unless another is set) with its materials: slot i draws
// sub-mesh i, and extra slots draw the last sub-mesh again on top.

#include "platform/core/ref.h"
#include "platform/render/mesh.h"
#include "platform/render/primitives.h"
#include "platform/render/renderer.h"

namespace engine {

class Outline;

class MeshRenderer : public Renderer {
  public:
    MeshRenderer();
    explicit MeshRenderer(PrimitiveType primitive, MaterialPtr material = nullptr);

    const MeshPtr& GetMesh() const { return _mesh; }
    void SetMesh(MeshPtr mesh) { _mesh = std::move(mesh); }

    void Collect(RenderFrame& frame, const CollectContext& ctx) override;

    // Set by an enabled Outline on this object or a parent.
    void SetOutline(Outline* outline);
    Outline* GetOutline() const { return _outline.Get(); }

  private:
    MeshPtr _mesh;
    Ref<Outline> _outline;
};

}  // namespace engine
