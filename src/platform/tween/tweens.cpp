#include "platform/tween/tweens.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"

namespace engine {

Tweens& Tweens::Get() {
    return Engine::Current().GetSystem<Tweens>();
}

Tween Tweens::LocalScale(Transform& transform, const glm::vec3& end, float duration) {
    // Through the object, not the transform: a transform can be swapped for a UI rectangle.
    GameObject* go = &transform.GetGameObject();
    return Value<glm::vec3>(
        *go, [go] { return go->GetTransform().LocalScale(); },
        [go](const glm::vec3& v) { go->GetTransform().SetLocalScale(v); }, end, duration);
}

Tween Tweens::LocalMove(Transform& transform, const glm::vec3& end, float duration) {
    GameObject* go = &transform.GetGameObject();
    return Value<glm::vec3>(
        *go, [go] { return go->GetTransform().LocalPosition(); },
        [go](const glm::vec3& v) { go->GetTransform().SetLocalPosition(v); }, end, duration);
}

Tween Tweens::Move(Transform& transform, const glm::vec3& end, float duration) {
    GameObject* go = &transform.GetGameObject();
    return Value<glm::vec3>(
        *go, [go] { return go->GetTransform().Position(); },
        [go](const glm::vec3& v) { go->GetTransform().SetPosition(v); }, end, duration);
}

Tween Tweens::LocalJump(Transform& transform, const glm::vec3& end, float height, int jumps,
                        float duration) {
    GameObject* go = &transform.GetGameObject();
    return Jump(
        *go, [go] { return go->GetTransform().LocalPosition(); },
        [go](const glm::vec3& v) { go->GetTransform().SetLocalPosition(v); }, end, height, jumps,
        duration);
}

Tween Tweens::Color(Ref<Tracked> target, std::function<glm::vec4()> get,
                    std::function<void(const glm::vec4&)> set, const glm::vec4& end,
                    float duration) {
    return Value<glm::vec4>(std::move(target), std::move(get), std::move(set), end, duration);
}

Tween Tweens::Fade(Ref<Tracked> target, std::function<glm::vec4()> get,
                   std::function<void(const glm::vec4&)> set, float alpha, float duration) {
    auto read = [get] { return get().a; };
    auto write = [get = std::move(get), set = std::move(set)](const float& a) {
        glm::vec4 c = get();
        c.a = a;
        set(c);
    };
    return Value<float>(std::move(target), read, write, alpha, duration);
}

Tween Tweens::Jump(Ref<Tracked> target, std::function<glm::vec3()> get,
                   std::function<void(const glm::vec3&)> set, const glm::vec3& end, float height,
                   int jumps, float duration) {
    auto node = Make<detail::JumpTween>(std::move(target), duration);
    node->get = std::move(get);
    node->set = std::move(set);
    node->end = end;
    node->height = height;
    // A negative count becomes 0, so -2 gives no hops.
    node->jumps = std::max(0, jumps);
    return Tween(node);
}

Sequence Tweens::NewSequence(Ref<Tracked> target) {
    // The duration is 0 because a sequence takes its length from the end of its parts, not from
    // this field.
    return Sequence(Make<detail::SequenceNode>(std::move(target), 0));
}

int Tweens::KillAll(const Tracked& target) {
    int n = 0;
    // Parts are skipped here because their sequence's own KillFor deals with them; visiting both
    // could count a part twice.
    for (auto& node : _running)
        if (!node->inSequence) n += node->KillFor(&target);
    return n;
}

int Tweens::RunningCount() const {
    return static_cast<int>(std::count_if(_running.begin(), _running.end(),
                                          [](auto& n) { return !n->inSequence && n->Live(); }));
}

void Tweens::OnLateFrame() {
    const TimeState& time = Engine::Current().TimeData();
    // Index loop with copies: callbacks may make tweens (they wait for the next frame) or kill any.
    for (std::size_t i = 0; i < _running.size(); ++i) {
        // The copy keeps the node alive and reachable even if a callback makes a tween and the
        // vector reallocates.
        std::shared_ptr<detail::TweenNode> node = _running[i];
        // A tween made in frame 10 is passed over in frame 10 and takes its first step in frame
        // 11, with that frame's deltaTime.
        if (node->inSequence || !node->Live() || node->createdFrame >= time.frameCount) continue;
        node->clock += time.deltaTime;
        try {
            node->Advance(node->clock);
        } catch (...) {
            // Killing the node keeps it from throwing again every frame, and the loop goes on with
            // the others.
            node->Kill();
            ReportFailure(*node, std::current_exception());
        }
    }
    // Erasing waits until the loop is done, so its indices stay valid. Parts lose only their place
    // on this list; their sequence still holds them.
    std::erase_if(_running, [](auto& n) {
        if (n->inSequence) return true;
        if (n->Live()) return false;
        n->Kill();  // a sequence whose target died takes its parts along
        return true;
    });
}

void Tweens::ReportFailure(const detail::TweenNode& node, const std::exception_ptr& error) {
    std::string what = "unknown exception";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    const Tracked* target = node.target.Get();
    std::string name;
    if (auto* go = dynamic_cast<const GameObject*>(target))
        name = go->Name;
    else if (auto* c = dynamic_cast<const Component*>(target))
        name = c->GetGameObject().Name;
    if (name.empty())
        Log::Error("{} (in a tween)", what);
    else
        Log::Error("{} (in a tween of \"{}\")", what, name);
}

}  // namespace engine
