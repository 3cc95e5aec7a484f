#pragma once
// Grows an object from nothing to its full size and shrinks it back, the pop of panels and
// badges. The full size is the object's scale the first time the animator is used.

#include <functional>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/tween/ease.h"

class MzDoScale : public engine::Component {
  public:
    engine::Ease easeIn = engine::Ease::ElasticIn;
    engine::Ease easeOut = engine::Ease::ElasticOut;
    float scaleInDuration = 0.5f;
    float scaleOutDuration = 0.5f;
    // Scale in when the component starts.
    bool runOnStart = true;

    // From zero to the full size; `onComplete` runs when the tween has finished.
    void ScaleIn(std::function<void()> onComplete = nullptr);
    // From the current size to zero; `onComplete` runs when the tween has finished.
    void ScaleOut(std::function<void()> onComplete = nullptr);

    const glm::vec3& DefaultScale() const { return _defaultScale; }

  protected:
    void OnStart() override;

  private:
    void Init();

    glm::vec3 _defaultScale{1.0f};
    bool _initialized = false;
};
