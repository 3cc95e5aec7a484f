#pragma once
// The drawable area in pixels: the window's, or a fixed portrait size headless.

#include <glm/glm.hpp>

namespace engine {

class Screen {
  public:
    static int Width();
    static int Height();
    static glm::vec2 Size();
    static void SetSize(int width, int height);  // set by the window backend (or tests)
    static float Dpi();
    static void SetDpi(float dpi);
};

}  // namespace engine
