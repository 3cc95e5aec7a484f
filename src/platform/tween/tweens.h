#pragma once
// The tween system: makes tweens and runs them once a frame in the tween phase (after routines and
// delayed calls), in scaled game time, so a time scale of 0 freezes them. A tween counts its time
// from the frame it was made in: its first step comes in the next frame's tween phase.
//
// Every tween has a target object (a game object or a component); it dies quietly, without its
// completion callbacks, when the target is destroyed. The start value is read when the tween starts
// running (after its delay), so a tween made now animates from wherever the value is by then.
//
//   auto& tweens = engine::Tweens::Get();
//   tweens.LocalScale(panel.GetTransform(), glm::vec3(0), 0.5f).SetEase(engine::Ease::ElasticOut);

#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/engine.h"
#include "platform/tween/tween.h"

namespace engine {

class Transform;

class Tweens : public EngineSystem {
  public:
    // The running engine's tween system.
    static Tweens& Get();

    Tween LocalScale(Transform& transform, const glm::vec3& end, float duration);
    Tween LocalMove(Transform& transform, const glm::vec3& end, float duration);
    // World position.
    Tween Move(Transform& transform, const glm::vec3& end, float duration);
    // Local move to `end` hopping `jumps` times `height` high along +Y.
    Tween LocalJump(Transform& transform, const glm::vec3& end, float height, int jumps,
                    float duration);

    // Any value read and written through a getter and a setter (float, 2D, 3D or 4D vectors).
    template <class T>
    Tween Value(Ref<Tracked> target, std::function<T()> get, std::function<void(const T&)> set,
                const T& end, float duration);
    // A colour (red, green, blue, alpha).
    Tween Color(Ref<Tracked> target, std::function<glm::vec4()> get,
                std::function<void(const glm::vec4&)> set, const glm::vec4& end, float duration);
    // Only the alpha of a colour; red, green and blue stay whatever they are.
    Tween Fade(Ref<Tracked> target, std::function<glm::vec4()> get,
               std::function<void(const glm::vec4&)> set, float alpha, float duration);
    // A position (a UI rectangle's, say) moved to `end` while hopping `jumps` times `height` high.
    Tween Jump(Ref<Tracked> target, std::function<glm::vec3()> get,
               std::function<void(const glm::vec3&)> set, const glm::vec3& end, float height,
               int jumps, float duration);

    // An empty timeline to fill with Append, Join and Insert. With a target it dies with it;
    // without one it runs its course, whatever happens to the targets of its parts.
    Sequence NewSequence(Ref<Tracked> target = {});

    // Kills every tween, and every part of a sequence, that animates `target`; how many went.
    int KillAll(const Tracked& target);
    // Tweens and sequences running on their own (not as parts of a sequence).
    int RunningCount() const;

    void OnLateFrame() override;

  private:
    template <class Node>
    std::shared_ptr<Node> Make(Ref<Tracked> target, float duration);
    void ReportFailure(const detail::TweenNode& node, const std::exception_ptr& error);

    std::vector<std::shared_ptr<detail::TweenNode>> _running;
};

template <class Node>
std::shared_ptr<Node> Tweens::Make(Ref<Tracked> target, float duration) {
    auto node = std::make_shared<Node>();
    detail::TweenNode& base = *node;
    base.hasTarget = static_cast<bool>(target);
    base.target = std::move(target);
    node->duration = duration > 0 ? duration : 0;
    node->createdFrame = Engine::Current().TimeData().frameCount;
    _running.push_back(node);
    return node;
}

template <class T>
Tween Tweens::Value(Ref<Tracked> target, std::function<T()> get, std::function<void(const T&)> set,
                    const T& end, float duration) {
    static_assert(std::is_same_v<T, float> || std::is_same_v<T, glm::vec2> ||
                      std::is_same_v<T, glm::vec3> || std::is_same_v<T, glm::vec4>,
                  "tweens animate floats and 2D, 3D or 4D vectors");
    auto node = Make<detail::ValueTween<T>>(std::move(target), duration);
    node->get = std::move(get);
    node->set = std::move(set);
    node->end = end;
    return Tween(node);
}

}  // namespace engine
