#pragma once
// A picture, or a plain coloured rectangle when it has no sprite. Sliced images keep the sprite's
// border (its corners) at a fixed size and stretch the middle, so one rounded panel sprite serves
// every panel size. Filled images show only part of the sprite: a bar growing along an axis or a
// pie growing around the centre, by `fillAmount` from 0 to 1.

#include <glm/glm.hpp>

#include "platform/render/texture.h"
#include "platform/ui/graphic.h"

namespace engine {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// Where the fill starts: the left or right edge (horizontal), bottom or top (vertical), or the
// middle of that edge (radial).
enum class FillOrigin { Left, Right, Bottom, Top };

class Image : public Graphic {
  public:
    // Null draws a plain rectangle in `color`.
    TexturePtr sprite;
    ImageType type = ImageType::Simple;
    // Sliced: the sprite's fixed border in sprite pixels (left, bottom, right, top), drawn
    // `borderScale` canvas units per sprite pixel; the middle is drawn when `fillCenter`.
    glm::vec4 border{0};
    float borderScale = 1;
    bool fillCenter = true;
    // Filled.
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = FillOrigin::Left;
    bool fillClockwise = true;  // radial
    float fillAmount = 1;       // 0..1
    // Simple and filled: fit the sprite inside the rectangle with its own proportions.
    bool preserveAspect = false;

    // A sprite with its border; a non-zero border also makes the image sliced.
    void SetSprite(TexturePtr s, glm::vec4 spriteBorder = glm::vec4(0));
    // Sizes the rectangle to the sprite's pixels.
    void SetNativeSize();

  protected:
    void Fill(UiPass& pass) override;

  private:
    void FillSimple(UiPass& pass, const glm::vec4& c, const Texture* tex, glm::vec2 lo,
                    glm::vec2 hi);
    void FillSliced(UiPass& pass, const glm::vec4& c, const Texture* tex);
    void FillRadial(UiPass& pass, const glm::vec4& c, const Texture* tex, glm::vec2 lo,
                    glm::vec2 hi);
};

}  // namespace engine
