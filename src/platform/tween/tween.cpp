/*
 * Plays tweens as nodes on a timeline: Advance takes off the delay, Run eases the progress and
 * hands it to Apply, and Complete calls the callbacks. A sequence is a node too, and advances its
 * parts with time counted from each part's offset. Tween and Sequence are handles that lock their
 * node first and do nothing once it is gone.
 */
#include "platform/tween/tween.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"

namespace engine {

namespace detail {

// Returns true when the node needs no more time, whether it completed or died. With a delay of
// 0.5, a local time of 0.7 reaches Run as 0.2.
bool TweenNode::Advance(double local) {
    if (!Live()) {
        // A target that died takes its tweens with it, quietly.
        Kill();
        return true;
    }
    if (local < delay) return false;
    return Run(local - delay);
}

bool TweenNode::Run(double local) {
    if (!started) {
        started = true;
        Begin();
    }
    // A zero duration goes straight to progress 1, which avoids the division and completes the
    // tween on its first run.
    const float progress =
        duration > 0 ? static_cast<float>(std::min(1.0, local / duration)) : 1.0f;
    Apply(Evaluate(ease, progress), progress);
    if (progress < 1.0f) return false;
    Complete();
    return true;
}

void TweenNode::Complete() {
    finished = true;
    // Moved out first: a callback may add callbacks or drop the last handle to this node.
    auto callbacks = std::move(completions);
    completions.clear();
    for (auto& callback : callbacks)
        if (callback) callback();
}

int TweenNode::KillFor(const Tracked* t) {
    if (!Live() || !hasTarget || target.Identity() != static_cast<const void*>(t)) return 0;
    killed = true;
    return 1;
}

void JumpTween::Apply(float eased, float progress) {
    if (progress >= 1.0f && eased == 1.0f) {
        set(end);
        return;
    }
    glm::vec3 v = start + (end - start) * eased;
    if (jumps > 0 && progress < 1.0f) {
        // Hops follow the raw progress, so easing does not change their timing. With 2 jumps,
        // progress 0.25 gives hop 0.5 and the full height; progress 0.5 gives hop 0, back on the
        // path.
        float hop = progress * static_cast<float>(jumps);
        hop -= std::floor(hop);
        v.y += height * 4.0f * hop * (1.0f - hop);
    }
    set(v);
}

bool SequenceNode::Run(double local) {
    started = true;
    bool pending = false;
    // Index loop with copies: a part's callback may add parts or drop handles.
    for (std::size_t i = 0; i < parts.size(); ++i) {
        std::shared_ptr<TweenNode> node = parts[i].node;
        const double at = parts[i].at;
        if (!node->Live()) {
            node->Kill();  // a nested sequence whose target died takes its parts along
            continue;
        }
        if (local < at) {
            pending = true;
            continue;
        }
        if (!node->Advance(local - at)) pending = true;
    }
    // Time appended after the last part still has to pass: a 1 s part followed by a 0.5 s interval
    // completes at 1.5, not at 1.
    if (pending || local < end) return false;
    Complete();
    return true;
}

void SequenceNode::Kill() {
    if (finished) return;
    killed = true;
    for (auto& part : parts) part.node->Kill();
}

int SequenceNode::KillFor(const Tracked* t) {
    // A match on the sequence's own target counts as one, and its parts are not searched then.
    if (const int self = TweenNode::KillFor(t)) return self;
    int n = 0;
    for (auto& part : parts) n += part.node->KillFor(t);
    return n;
}

}  // namespace detail

bool Tween::IsRunning() const {
    auto node = Lock();
    return node && node->Live();
}

void Tween::Kill() {
    if (auto node = Lock()) node->Kill();
}

Tween& Tween::SetEase(Ease ease) {
    if (auto node = Lock()) node->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (auto node = Lock()) node->delay = std::max(0.0f, seconds);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (auto node = Lock(); node && callback) node->completions.push_back(std::move(callback));
    return *this;
}

float Tween::Duration() const {
    auto node = Lock();
    return node ? static_cast<float>(node->Length()) : 0.0f;
}

Sequence& Sequence::Append(const Tween& part) {
    if (auto seq = Lock()) Place(static_cast<detail::SequenceNode&>(*seq).end, part);
    return *this;
}

Sequence& Sequence::Join(const Tween& part) {
    // After appending a 1 s and a 2 s part, lastStart is 1 and end is 3, so a joined 3 s part
    // starts at 1 and moves end to 4.
    if (auto seq = Lock()) Place(static_cast<detail::SequenceNode&>(*seq).lastStart, part);
    return *this;
}

Sequence& Sequence::Insert(float seconds, const Tween& part) {
    Place(std::max(0.0f, seconds), part);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    // lastStart stays as it is, so a following Join still lines up with the last placed part, not
    // with the gap.
    if (auto seq = Lock()) static_cast<detail::SequenceNode&>(*seq).end += std::max(0.0f, seconds);
    return *this;
}

void Sequence::Place(double at, const Tween& part) {
    auto seqNode = Lock();
    auto node = part.Lock();
    if (!seqNode || !node || !node->Live()) return;
    if (node == seqNode || node->inSequence) {
        Log::ErrorText("A tween can be a part of one sequence only, and never of itself");
        return;
    }
    auto& seq = static_cast<detail::SequenceNode&>(*seqNode);
    node->inSequence = true;
    node->clock = 0;
    seq.parts.push_back({node, at});
    seq.lastStart = at;
    seq.end = std::max(seq.end, at + node->Length());
}

}  // namespace engine
