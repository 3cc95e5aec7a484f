#pragma once
// The OpenGL entry points and what differs between the two GL dialects the renderer speaks:
// OpenGL 3.3 core through libepoxy on the desktop, WebGL 2 (OpenGL ES 3.0) in the browser. The
// renderer's shaders are written once in the common subset; only their first lines differ.

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

#include <string>

namespace engine::gl_api {

// Put before every shader's source: the version line and, for GLSL ES, default precisions.
const char* ShaderPreamble();
// Asks SDL for the context this build renders with (call before creating the window).
void RequestContext();
// Empty when the current context can run the renderer, else why not.
std::string CheckContext();
// What the context is called in error lines ("OpenGL 3.3 core", "WebGL 2").
const char* ContextName();

// The two calls the dialects spell differently.
inline void ClearDepth(float depth) {
#ifdef __EMSCRIPTEN__
    glClearDepthf(depth);
#else
    glClearDepth(depth);
#endif
}
// Multisampled targets resolve with multisampling on (WebGL 2 has no switch: always on).
inline void EnableMultisample() {
#ifndef __EMSCRIPTEN__
    glEnable(GL_MULTISAMPLE);
#endif
}

// Whether a hidden window may wait on its events. The browser itself stops the frames of a hidden
// tab; a wait inside a frame would only stall the page.
#ifdef __EMSCRIPTEN__
inline constexpr bool kWindowMaySleep = false;
#else
inline constexpr bool kWindowMaySleep = true;
#endif

}  // namespace engine::gl_api
