#pragma once
// Base of animation managers that drive an animator through its one integer parameter
// "AnimationId". A concrete manager maps its own animation type T onto that parameter (or onto
// states) in Play, and records its choice in CurrentAnimation.

#include <functional>

#include "platform/anim/animator.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

template <class T>
class MzAnimationManagerBase : public engine::Component {
  public:
    // The animator driven by this manager (set in the scene).
    engine::Ref<engine::Animator> animator;

    // Hash of the parameter name "AnimationId"; every manager type computes the same value.
    static int AnimationId() {
        static const int id = engine::Animator::StringToHash("AnimationId");
        return id;
    }

    engine::Animator* Animator() const { return animator.Get(); }

    // The animation last chosen by the concrete manager.
    T CurrentAnimation{};

    virtual void SetAnimationId(int id) {
        if (animator) animator->SetInteger(AnimationId(), id);
    }
    virtual int GetAnimationId() { return animator ? animator->GetInteger(AnimationId()) : 0; }
    virtual void SetRootMotion(bool useRootMotion) {
        if (animator) animator->applyRootMotion = useRootMotion;
    }
    virtual void Play(T animationToPlay) = 0;

  protected:
    // Per-frame work of the concrete manager; called once a frame when set.
    std::function<void()> onUpdate;

    void OnUpdate() override {
        if (onUpdate) onUpdate();
    }
};
