#pragma once
// Mirrors a health as the fill of a UI image: a bar on the HUD, or on a world-space canvas over a
// character's head (with the canvas's faceCamera set, so it stays square to the camera while the
// character turns). The fill follows every change reported by the health.

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/image.h"
#include "toolkit/health/health.h"

class MzHealthBar : public engine::Component {
  public:
    engine::Ref<MzHealth> health;
    engine::Ref<engine::Image> filler;

    // Sets the fill to the fraction of maxHealth received.
    void OnHealthChange(float currentHealth);

  protected:
    void OnEnable() override;
    // Follows a health set after the bar came live (a bar added to a live object).
    void OnStart() override;
    void OnDisable() override;

  private:
    void Subscribe();
    void Unsubscribe();

    // The health subscribed to, so the right one is left when `health` is changed meanwhile.
    engine::Ref<MzHealth> _subscribed;
};
