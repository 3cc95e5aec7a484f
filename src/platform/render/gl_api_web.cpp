#include <SDL.h>

#include "platform/render/gl_api.h"

namespace engine::gl_api {

// Full float precision in both stages, as on the desktop (fog and lighting use world distances).
const char* ShaderPreamble() {
    return "#version 300 es\nprecision highp float;\nprecision highp int;\n";
}

void RequestContext() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    // An opaque canvas: the picture's alpha (what the UI's blending leaves there) must not let
    // the page show through, as the desktop's window ignores it too.
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
}

// SDL hands out a WebGL 2 context or none (the page tells the player when there is none).
std::string CheckContext() {
    return {};
}

const char* ContextName() {
    return "WebGL 2 context";
}

}  // namespace engine::gl_api
