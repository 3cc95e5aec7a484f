#pragma once
// Headless backend: draws nothing. It takes the overlays of each frame (so the UI lays out as on
// screen) but not the 3D half, which the render system then leaves unprepared until asked for.

#include <cstdint>

#include "platform/render/render_backend.h"

namespace engine {

class NullBackend : public RenderBackend {
  public:
    const char* Name() const override { return "null"; }
    glm::ivec2 DrawableSize() const override;
    void Submit(const RenderFrame& frame) override;
    bool DrawsScene() const override { return false; }

    std::uint64_t FramesSubmitted() const { return _frames; }
    std::size_t LastUiQuadCount() const { return _quads; }

  private:
    std::uint64_t _frames = 0;
    std::size_t _quads = 0;
};

}  // namespace engine
