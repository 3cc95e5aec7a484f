#pragma once
// The numbers of the blows of a merge fight, on the HUD: each pops up over the fighter hurt, in
// the colour of that fighter's team, and rises straight up as it fades. Numbers in the air at one
// time never cover each other: all of them rise alike, so a number clear of the others when it
// starts stays clear until it goes. A new one takes the nearest free place above or beside its
// fighter; when every place near it is taken the blow shows no number (its thump, the squash and
// the health bars still tell it).

#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "content/merger/unit_look.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "ui/hit_text.h"

namespace engine {
class Camera;
class Text;
class Transform;
}  // namespace engine

namespace content {

// A number's rectangle on the hit-number layer (its local units: canvas units).
struct HitNumberBox {
    glm::vec2 centre{0};
    glm::vec2 size{0};
    bool Overlaps(const HitNumberBox& other) const;
};

// One number: it pops to full size, rises kRise canvas units over its duration at an even pace,
// fades out over the second half and destroys itself.
class FightHitNumber : public HitText {
  public:
    static constexpr float kRise = 110;
    // The largest it grows, as a share of its size.
    static constexpr float kPop = 1.15f;

    engine::Ref<engine::Text> shadow;

    FightHitNumber() { duration = 0.8f; }
    void PlayEffect() override;
    // Where it stands on its layer now.
    glm::vec2 Centre() const;

  protected:
    void OnUpdate() override;

  private:
    void Pose();

    glm::vec2 _start{0};
    glm::vec3 _scale{1};
    glm::vec4 _colour{1}, _shadowColour{0};
    float _age = -1;  // < 0 until PlayEffect
};

class FightHitNumbers : public engine::Component {
  public:
    // The screen-space layer the numbers fly on; its own object when unset.
    engine::Ref<engine::Transform> layer;
    float fontSize = 70;

    // The number of a blow of `damage` on a fighter of `hurt`, over the world point `at`; none
    // when every place near it is taken (or there is no main camera).
    FightHitNumber* Show(float damage, Side hurt, const glm::vec3& at);
    // The numbers' colour for a blow on a fighter of `hurt`: its team's, lightened to read on grass.
    static glm::vec4 NumberColour(Side hurt);
    // The nearest place to `want` (a centre) for a box of `size` that covers none of `taken`: on
    // the spot, else a step up, beside or down; none when all the places tried are taken.
    static std::optional<glm::vec2> FreePlace(glm::vec2 want, glm::vec2 size,
                                              const std::vector<HitNumberBox>& taken);
    // The boxes of the numbers in the air now, at their largest.
    std::vector<HitNumberBox> InTheAir();

  private:
    struct Flying {
        engine::Ref<FightHitNumber> number;
        glm::vec2 size;
    };
    std::vector<Flying> _flying;
};

}  // namespace content
