#pragma once
// The card every modal panel is built on: a full-screen dim backdrop that also swallows taps meant
// for the screen behind, a white rounded card in the middle that pops in when the panel opens (and
// shrinks away when a panel closes through it), and a two-tone ribbon across the card's top with
// the title. In a wide window the card is drawn larger, as the window's height allows. The end panels, the profile panel and the ranking all use it, so they look and move
// alike.

#include <string>

#include <glm/glm.hpp>

class MzDoScale;
class MzUIPanel;

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace content {

class CardFit;

struct ModalCardStyle {
    glm::vec2 cardSize{880, 1100};
    // The card's centre from the screen's centre.
    glm::vec2 cardOffset{0, -40};
    float ribbonWidth = 960;
    glm::vec4 ribbonColor{0.20f, 0.52f, 0.96f, 1};
    float titleSize = 92;
    float scaleInDuration = 0.45f;
    float scaleOutDuration = 0.3f;
};

struct ModalCard {
    engine::GameObject* panel = nullptr;  // the full-screen root; the panel component goes here
    engine::GameObject* card = nullptr;   // the panel's content goes here
    MzDoScale* scale = nullptr;
    engine::Text* title = nullptr;
    // Grows the card in wide windows and keeps its small texts readable (card_fit.h).
    CardFit* fit = nullptr;
};

// Builds the panel root (active; the caller hides it once its panel component is on) under
// `parent`.
ModalCard BuildModalCard(engine::GameObject& parent, const std::string& name,
                         const std::string& title, const ModalCardStyle& style = {});

// Pops the card in each time the panel opens.
void ScaleInOnEnable(MzUIPanel& panel, MzDoScale& scale);

}  // namespace content
