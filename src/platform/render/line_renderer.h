#pragma once
// A polyline drawn as a ribbon that turns to face the camera, with its width and colour blended
// from start to end. Positions are world points (or local ones when useWorldSpace is off).

#include <vector>

#include "platform/render/render_frame.h"
#include "platform/render/renderer.h"

namespace engine {

class LineRenderer : public Renderer {
  public:
    int PositionCount() const { return static_cast<int>(_positions.size()); }
    // Grows with points at the origin, or drops the last points.
    void SetPositionCount(int count);
    // Out-of-range indices throw std::out_of_range naming "index".
    void SetPosition(int index, const glm::vec3& position);
    glm::vec3 GetPosition(int index) const;
    void SetPositions(std::vector<glm::vec3> positions) { _positions = std::move(positions); }
    const std::vector<glm::vec3>& Positions() const { return _positions; }

    bool useWorldSpace = true;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    float widthMultiplier = 1.0f;
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f};

    void Collect(RenderFrame& frame, const CollectContext& ctx) override;

  private:
    std::vector<glm::vec3> _positions;
    std::vector<glm::vec3> _world;
};

}  // namespace engine
