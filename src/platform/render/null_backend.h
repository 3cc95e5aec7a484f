#pragma once
// Headless backend: takes prepared frames and draws nothing, so headless runs still pay for (and
// benchmarks measure) the engine side of rendering.

#include <cstdint>

#include "platform/render/render_backend.h"

namespace engine {

class NullBackend : public RenderBackend {
  public:
    const char* Name() const override { return "null"; }
    glm::ivec2 DrawableSize() const override;
    void Submit(const RenderFrame& frame) override;

    std::uint64_t FramesSubmitted() const { return _frames; }
    std::size_t LastDrawCount() const { return _draws; }
    std::size_t LastUiQuadCount() const { return _quads; }

  private:
    std::uint64_t _frames = 0;
    std::size_t _draws = 0;
    std::size_t _quads = 0;
};

}  // namespace engine
