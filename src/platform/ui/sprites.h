#pragma once
// Pictures for the UI drawn in code: rounded panels and pill buttons (white, for sliced images
// tinted by their colour), a disc, a check mark and speaker icons (white), and coloured icons for
// genders, ranks and points. Each shared sprite is made on first use.
//
//   image.SetSprite(Sprites::RoundedPanel(), Sprites::PanelBorder());
//   image.color = {0.1f, 0.4f, 0.8f, 1};
//   // A pill: corners as round as half the button's height.
//   button.SetSprite(Sprites::Pill(), Sprites::PillBorder());
//   button.borderScale = buttonHeight * 0.5f / Sprites::kPillRadius;

#include <glm/glm.hpp>

#include "platform/render/texture.h"

namespace engine {

class Sprites {
  public:
    static constexpr float kPanelRadius = 32;
    static constexpr float kPillRadius = 48;

    // White rounded rectangle, corner radius kPanelRadius pixels; slice by PanelBorder().
    static const TexturePtr& RoundedPanel();
    // The outline of RoundedPanel (8 pixels wide), for highlight frames; slice by PanelBorder().
    static const TexturePtr& RoundedFrame();
    static glm::vec4 PanelBorder() { return glm::vec4(kPanelRadius); }
    // White rectangle with fully round ends; slice by PillBorder().
    static const TexturePtr& Pill();
    static glm::vec4 PillBorder() { return glm::vec4(kPillRadius); }
    // White disc.
    static const TexturePtr& Circle();
    // White check mark.
    static const TexturePtr& CheckMark();
    // White speaker, with sound waves (on) or crossed out (off).
    static const TexturePtr& SpeakerOn();
    static const TexturePtr& SpeakerOff();
    // Blue male symbol and pink female symbol.
    static const TexturePtr& MaleIcon();
    static const TexturePtr& FemaleIcon();
    // Medals with a ribbon and a star: 1 gold, 2 silver, 3 bronze; other ranks get a plain blue
    // badge.
    static const TexturePtr& RankMedal(int rank);
    // A gold coin with a star, for points.
    static const TexturePtr& Coin();

    // The makers behind the shared sprites.
    static TexturePtr MakeRoundedRect(int width, int height, float radius, float stroke = 0);
    static TexturePtr MakeMedal(glm::vec4 metal, glm::vec4 ribbon, bool star);
};

}  // namespace engine
