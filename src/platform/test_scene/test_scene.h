#pragma once
// A small scene that exercises the renderer: a striped pitch, a ball, a cube, a ring, a 3D text,
// a winning line, an outlined tile, two footballers, confetti, camera and sun, and a UI canvas with
// a title text, a framed picture and a button. Screenshots and their tests look at it.

#include <glm/glm.hpp>

namespace engine {

class Scene;

// Where the test scene puts things, for checks on its picture.
struct RenderTestLayout {
    static constexpr glm::vec3 ballPosition{0.0f, 0.35f, -1.2f};
    static constexpr float ballDiameter = 0.7f;
    static constexpr glm::vec4 buttonColor{0.98f, 0.55f, 0.12f, 1.0f};
    // Button rectangle as fractions of the screen (x0, y0, x1, y1), bottom-left origin.
    static constexpr glm::vec4 buttonRect{0.25f, 0.06f, 0.75f, 0.13f};
    static constexpr glm::vec4 titleColor{1.0f, 0.86f, 0.2f, 1.0f};
    // Title text box as fractions of the screen.
    static constexpr glm::vec4 titleRect{0.08f, 0.86f, 0.92f, 0.95f};
    // Image rectangle as fractions of the screen.
    static constexpr glm::vec4 imageRect{0.83f, 0.755f, 0.96f, 0.825f};
};

void BuildRenderTestScene(Scene& scene);

}  // namespace engine
