#include <SDL.h>

#include "platform/render/gl_api.h"

namespace engine::gl_api {

const char* ShaderPreamble() {
    return "#version 330 core\n";
}

void RequestContext() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
}

std::string CheckContext() {
    if (epoxy_gl_version() >= 33) return {};
    return "OpenGL 3.3 or later is needed, got " + std::to_string(epoxy_gl_version() / 10) + "." +
           std::to_string(epoxy_gl_version() % 10);
}

const char* ContextName() {
    return "OpenGL 3.3 core context";
}

}  // namespace engine::gl_api
