#pragma once
// What draws a prepared frame: the null backend (headless runs, tests) or the OpenGL one.

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/render_frame.h"

namespace engine {

class RenderBackend {
  public:
    virtual ~RenderBackend() = default;
    virtual const char* Name() const = 0;
    // Pixels the frame covers (the window's drawable size, or the headless screen).
    virtual glm::ivec2 DrawableSize() const = 0;
    virtual void Submit(const RenderFrame& frame) = 0;
    // False when the 3D half of a frame would go unseen: the render phase then prepares only the
    // overlays (the UI still lays out and hit-tests as on screen).
    virtual bool DrawsScene() const { return true; }
    // The last submitted frame as RGBA8 rows, top row first; false when the backend draws nothing.
    virtual bool ReadPixels(std::vector<std::uint8_t>& /*rgba*/, int& /*width*/, int& /*height*/) {
        return false;
    }
    virtual bool HasWindow() const { return false; }
};

}  // namespace engine
