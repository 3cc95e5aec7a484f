#pragma once
// Advances every live animator once a frame, in the engine's late-frame phase, by scaled time.

#include <vector>

#include "platform/core/engine.h"

namespace engine {

class Animator;

class AnimatorSystem : public EngineSystem {
  public:
    ~AnimatorSystem() override;
    void OnLateFrame() override;
    void Register(Animator* a);
    void Unregister(Animator* a);

  private:
    std::vector<Animator*> _animators;
    bool _advancing = false;
    bool _dirty = false;
};

}  // namespace engine
