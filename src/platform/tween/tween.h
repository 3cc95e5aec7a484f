#pragma once
// A running animation of a value and the handle game code keeps to it. Tweens are made by the
// Tweens system (tweens.h), run in scaled game time and die quietly with their target object.
// A handle is weak: once its tween has finished or been killed, the handle reads as not running and
// every call on it does nothing.
//
//   Tween grow = tweens.LocalScale(go.GetTransform(), glm::vec3(1), 0.5f)
//                    .SetEase(Ease::ElasticOut)
//                    .OnComplete([] { ... });

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/ref.h"
#include "platform/tween/ease.h"

namespace engine {

class Tweens;

namespace detail {

// One tween or sequence. Advance is given the seconds since the node's own start (its delay
// included) and returns true once the node is over (finished or killed).
class TweenNode {
  public:
    virtual ~TweenNode() = default;

    bool Advance(double local);
    // Delay plus running time.
    virtual double Length() const { return delay + duration; }
    bool Live() const { return !killed && !finished && (!hasTarget || target); }
    // Stops the node (a sequence: with its parts) unless it has finished already.
    virtual void Kill() {
        if (!finished) killed = true;
    }
    // Kills this node, or the parts of it, that animate `target`; the number of nodes killed.
    virtual int KillFor(const Tracked* target);

    Ref<Tracked> target;
    bool hasTarget = false;
    float delay = 0;
    float duration = 0;
    Ease ease = Ease::QuadOut;
    bool started = false;
    bool finished = false;
    bool killed = false;
    bool inSequence = false;
    std::uint64_t createdFrame = 0;
    double clock = 0;  // seconds of scaled time counted so far (top-level nodes)
    std::vector<std::function<void()>> completions;

  protected:
    // Runs the node at `local` seconds past its delay; true once it is over.
    virtual bool Run(double local);
    // Reads the start value, the first time the node runs.
    virtual void Begin() {}
    // Writes the value for eased share `eased` at raw progress `progress`.
    virtual void Apply(float /*eased*/, float /*progress*/) {}
    void Complete();
};

template <class T>
class ValueTween : public TweenNode {
  public:
    std::function<T()> get;
    std::function<void(const T&)> set;
    T start{};
    T end{};

  protected:
    void Begin() override { start = get(); }
    // The last step writes the end value itself, so no rounding is left over.
    void Apply(float eased, float) override {
        set(eased == 1.0f ? end : start + (end - start) * eased);
    }
};

// Moves from the start to the end value while hopping `jumps` times, each hop a parabola of
// `height` along +Y; the ease shapes the way along, the hops follow plain progress.
class JumpTween : public ValueTween<glm::vec3> {
  public:
    float height = 0;
    int jumps = 1;

  protected:
    void Apply(float eased, float progress) override;
};

// Parts placed on a timeline; parts that overlap run in parallel. The sequence runs its parts in
// plain time (its own ease is not used) and finishes when the last part has.
class SequenceNode : public TweenNode {
  public:
    struct Part {
        std::shared_ptr<TweenNode> node;
        double at = 0;  // start time in the sequence, past the sequence's own delay
    };
    std::vector<Part> parts;
    double lastStart = 0;  // where Join places a part
    double end = 0;        // where Append places a part

    double Length() const override { return delay + end; }
    int KillFor(const Tracked* target) override;
    void Kill() override;

  protected:
    bool Run(double local) override;
};

}  // namespace detail

class Tween {
  public:
    Tween() = default;

    // Neither finished nor killed, and its target (if any) still alive. True during a start delay.
    bool IsRunning() const;
    // Stops the tween where it is; its completion callbacks do not run.
    void Kill();

    // Builder settings; meant right after the tween is made.
    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    // Runs once when the tween finishes (not when it is killed or its target dies).
    Tween& OnComplete(std::function<void()> callback);

    // Gives a running value tween a new end value. The start value and the time run so far stay, so
    // the value carries on from where it is towards the new end without jumping back to the start.
    // False when the tween is not running or animates another kind of value.
    template <class T>
    bool ChangeEndValue(const T& end);

    // Delay plus running time, in seconds; 0 for a handle to nothing.
    float Duration() const;

  protected:
    friend class Tweens;
    friend class Sequence;
    explicit Tween(const std::shared_ptr<detail::TweenNode>& node) : _node(node) {}
    std::shared_ptr<detail::TweenNode> Lock() const { return _node.lock(); }

    std::weak_ptr<detail::TweenNode> _node;
};

// A timeline of tweens. Parts are moved into the sequence (they no longer run on their own) and
// keep their own delays and eases.
class Sequence : public Tween {
  public:
    Sequence() = default;

    // Starts `part` when everything added so far has finished.
    Sequence& Append(const Tween& part);
    // Starts `part` together with the part added last.
    Sequence& Join(const Tween& part);
    // Starts `part` at `seconds` into the sequence.
    Sequence& Insert(float seconds, const Tween& part);
    // Leaves a pause of `seconds` before the next appended part.
    Sequence& AppendInterval(float seconds);

    Sequence& SetDelay(float seconds) {
        Tween::SetDelay(seconds);
        return *this;
    }
    Sequence& OnComplete(std::function<void()> callback) {
        Tween::OnComplete(std::move(callback));
        return *this;
    }

  private:
    friend class Tweens;
    explicit Sequence(std::shared_ptr<detail::SequenceNode> node) : Tween(std::move(node)) {}
    void Place(double at, const Tween& part);
};

template <class T>
bool Tween::ChangeEndValue(const T& end) {
    auto node = Lock();
    if (!node || !node->Live()) return false;
    auto* value = dynamic_cast<detail::ValueTween<T>*>(node.get());
    if (!value) return false;
    value->end = end;
    return true;
}

}  // namespace engine
