#pragma once
// The OpenGL 3.3 core backend: draws prepared frames into a multisampled off-screen target, then
// shows it in the window (and keeps the resolved image for screenshots).

#include <memory>
#include <string>

#include "platform/render/render_backend.h"
#include "platform/render/window.h"

namespace engine {

// Null with `error` set when the window or its context cannot be made.
std::unique_ptr<RenderBackend> CreateGlBackend(const WindowOptions& options, std::string& error);

}  // namespace engine
