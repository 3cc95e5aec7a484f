#pragma once
// The look of the game's screens, shared by every scene: the palette, and builders for the pieces
// every screen is made of (canvases, backdrops, cards, labels with a drop shadow, chunky buttons
// that look pressable and grey out with their button). Sizes are canvas units of the portrait
// reference canvas, 1080 x 1920.

#include <string>

#include <glm/glm.hpp>

#include "platform/core/game_object.h"
#include "platform/render/texture.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace engine {
class Button;
class Image;
class Scene;
}  // namespace engine

namespace content::ui {

namespace Palette {
inline constexpr glm::vec4 SkyTop{0.29f, 0.75f, 0.98f, 1};
inline constexpr glm::vec4 SkyBottom{0.11f, 0.45f, 0.89f, 1};
inline constexpr glm::vec4 Grass{0.30f, 0.75f, 0.33f, 1};
inline constexpr glm::vec4 Night{0.05f, 0.09f, 0.20f, 1};
inline constexpr glm::vec4 White{1, 1, 1, 1};
inline constexpr glm::vec4 Ink{0.13f, 0.17f, 0.29f, 1};
inline constexpr glm::vec4 Shadow{0.03f, 0.06f, 0.16f, 0.45f};
inline constexpr glm::vec4 Green{0.27f, 0.80f, 0.38f, 1};
inline constexpr glm::vec4 Orange{1.00f, 0.62f, 0.14f, 1};
inline constexpr glm::vec4 Blue{0.20f, 0.52f, 0.96f, 1};
inline constexpr glm::vec4 Red{0.93f, 0.30f, 0.30f, 1};
inline constexpr glm::vec4 Purple{0.58f, 0.36f, 0.93f, 1};
inline constexpr glm::vec4 Gold{1.00f, 0.80f, 0.20f, 1};
inline constexpr glm::vec4 Slate{0.36f, 0.42f, 0.55f, 1};
}  // namespace Palette

// The colour a pressable button's base (its visible lower edge) has under a face of `face`.
glm::vec4 Darker(const glm::vec4& face, float amount = 0.28f);

// A root object with a screen-space canvas at the reference resolution, scaled so the whole
// reference rectangle fits the window.
engine::GameObject& Canvas(engine::Scene& scene, const std::string& name, int sortingOrder = 0);

// A child rectangle: anchored at `anchor` of the parent (both anchors there), pivot in its
// middle, `position` from the anchor and `size` large.
engine::RectTransform& Rect(engine::GameObject& parent, const std::string& name, glm::vec2 anchor,
                            glm::vec2 position, glm::vec2 size);
// A child rectangle that fills the parent.
engine::RectTransform& Stretched(engine::GameObject& parent, const std::string& name,
                                 float inset = 0);

// A plain image that fills the parent.
engine::Image& Backdrop(engine::GameObject& parent, const std::string& name,
                        const glm::vec4& color);
// A top-to-bottom gradient that fills the parent.
engine::Image& Gradient(engine::GameObject& parent, const std::string& name, const glm::vec4& top,
                        const glm::vec4& bottom);
engine::TexturePtr VerticalGradient(const glm::vec4& top, const glm::vec4& bottom);
// A football seen face on: white panels, a dark pentagon in the middle and five around it, a soft
// shade towards the lower right and a dark rim. Made once.
const engine::TexturePtr& FootballIcon();

// A rounded card (sliced panel sprite) on an object already placed.
engine::Image& Card(engine::GameObject& go, const glm::vec4& color, float cornerScale = 1.5f);
// A pill (fully round ends) for a rectangle `height` high.
engine::Image& Pill(engine::GameObject& go, const glm::vec4& color, float height);
// A sprite shown with its own proportions.
engine::Image& Icon(engine::GameObject& go, const engine::TexturePtr& sprite,
                    const glm::vec4& tint = Palette::White);

struct LabelStyle {
    float size = 64;
    glm::vec4 color = Palette::White;
    bool bold = true;
    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter;
    // Drop shadow offset (canvas units); none when zero.
    glm::vec2 shadow{0, -6};
    glm::vec4 shadowColor = Palette::Shadow;
};
// A label filling `go`; its drop shadow is a sibling label drawn under it.
engine::Text& Label(engine::GameObject& go, const std::string& text, const LabelStyle& style = {});
// A new child rectangle holding a label.
engine::Text& Label(engine::GameObject& parent, const std::string& name, glm::vec2 anchor,
                    glm::vec2 position, glm::vec2 size, const std::string& text,
                    const LabelStyle& style = {});

// A chunky button: a darker base showing as its lower edge, the coloured face on it with a soft
// shine, and the caption. The engine button sits on the returned object, so its pressed and
// greyed-out tints cover the whole button.
struct ButtonStyle {
    glm::vec4 color = Palette::Green;
    float captionSize = 72;
    // How far the face stands above the base.
    float depth = 14;
    bool round = false;  // a disc instead of a pill
};
engine::GameObject& ButtonObject(engine::GameObject& parent, const std::string& name,
                                 glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                                 const std::string& caption, const ButtonStyle& style = {});
// The face of a button made by ButtonObject (for icons and state colours).
engine::Image& ButtonFace(engine::GameObject& button);
engine::Text* ButtonCaption(engine::GameObject& button);

// A framework button of class B on a new chunky button.
template <class B>
B& AddButton(engine::GameObject& parent, const std::string& name, glm::vec2 anchor,
             glm::vec2 position, glm::vec2 size, const std::string& caption,
             const ButtonStyle& style = {}) {
    engine::GameObject& go = ButtonObject(parent, name, anchor, position, size, caption, style);
    return go.AddComponent<B>();
}

}  // namespace content::ui
