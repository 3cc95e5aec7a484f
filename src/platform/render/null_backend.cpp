/*
 * Draws nothing: it counts submitted frames, notes the latest UI size and reports the screen's
 * dimensions.
 */
#include "platform/render/null_backend.h"

#include "platform/core/screen.h"

namespace engine {

glm::ivec2 NullBackend::DrawableSize() const {
    return {Screen::Width(), Screen::Height()};
}

void NullBackend::Submit(const RenderFrame& frame) {
    ++_frames;
    _quads = frame.ui.Size();
}

}  // namespace engine
