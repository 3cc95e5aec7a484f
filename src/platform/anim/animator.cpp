#include "platform/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/animator_system.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"

namespace engine {

// Bytes go in unsigned, so characters above 127 are not sign-extended. The product wraps modulo
// 2^32 and the result may be negative: "a" gives 0xE40C292C, returned as -468965076.
int Animator::StringToHash(std::string_view name) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

Animator::~Animator() {
    if (_system) _system->Unregister(this);
}

void Animator::AddState(AnimationClip clip, std::string next, float exitFade) {
    const int hash = StringToHash(clip.name);
    // NormalizedTime, WrappedTime and the lap test in Advance divide by the length, so it must
    // stay above zero.
    clip.length = std::max(clip.length, 1e-3f);
    for (auto& s : _states)
        if (s.hash == hash) {
            s = {std::move(clip), std::move(next), exitFade, hash};
            return;
        }
    _states.push_back({std::move(clip), std::move(next), exitFade, hash});
}

bool Animator::HasState(std::string_view name) const {
    return FindState(name) >= 0;
}

// Names match by hash alone. Callers must test for -1 before indexing _states.
int Animator::FindState(std::string_view name) const {
    const int hash = StringToHash(name);
    for (std::size_t i = 0; i < _states.size(); ++i)
        if (_states[i].hash == hash) return static_cast<int>(i);
    return -1;
}

void Animator::AddTransition(int parameterHash, int value, std::string toState,
                             float normalizedDuration) {
    _transitions.push_back({parameterHash, value, std::move(toState), normalizedDuration});
}

void Animator::Play(std::string_view stateName, float normalizedTime) {
    const int s = FindState(stateName);
    if (s < 0) {
        Log::Error("Animator on {}: no state named \"{}\"", GetGameObject().Name, stateName);
        return;
    }
    _current = s;
    _time = normalizedTime * _states[static_cast<std::size_t>(s)].clip.length;
    _next = -1;
    _fade = _fadeElapsed = 0;
    const auto& clip = _states[static_cast<std::size_t>(s)].clip;
    // Root steps are measured from this value. Starting Kick halfway, at 0.45 s, puts the root at
    // 0.21, which would otherwise count as movement in the next Advance.
    _lastRoot = clip.rootMotion ? clip.rootMotion(WrappedTime(s, _time)) : glm::vec3(0);
    Sample(_current, _time, _a);
    ApplyPose(_a);
}

void Animator::CrossFade(std::string_view stateName, float normalizedTransitionDuration,
                         int /*layer*/, float normalizedTimeOffset) {
    const int s = FindState(stateName);
    if (s < 0) {
        Log::Error("Animator on {}: no state named \"{}\"", GetGameObject().Name, stateName);
        return;
    }
    if (_current < 0) {
        Play(stateName, normalizedTimeOffset);
        return;
    }
    // The fade length comes from the state being left: 0.1 from a 2 s state gives 0.2 s. A
    // negative duration becomes 0, an immediate switch.
    const float length = _states[static_cast<std::size_t>(_current)].clip.length;
    StartFade(s, std::max(0.0f, normalizedTransitionDuration) * length, normalizedTimeOffset);
}

void Animator::StartFade(int target, float seconds, float normalizedOffset) {
    // A fade already running is cut short: its target becomes the state faded from.
    if (_next >= 0) {
        _current = _next;
        _time = _nextTime;
        _lastRoot = _lastNextRoot;
        _next = -1;
    }
    const auto& clip = _states[static_cast<std::size_t>(target)].clip;
    const float start = normalizedOffset * clip.length;
    // Switching directly keeps a zero _fade out of Advance, which divides by it. The pose itself
    // is written by the next Advance.
    if (seconds <= 0.0f) {
        _current = target;
        _time = start;
        _lastRoot = clip.rootMotion ? clip.rootMotion(WrappedTime(target, start)) : glm::vec3(0);
        _fade = _fadeElapsed = 0;
        return;
    }
    _next = target;
    _nextTime = start;
    _lastNextRoot = clip.rootMotion ? clip.rootMotion(WrappedTime(target, start)) : glm::vec3(0);
    _fade = seconds;
    _fadeElapsed = 0;
}

// Stores the value, then fires the first usable transition. Repeating a value does nothing, but a
// parameter's first set counts as a change even when it is 0, which GetInteger also returns for an
// unset one.
void Animator::SetInteger(int nameHash, int value) {
    auto it = std::find_if(_ints.begin(), _ints.end(),
                           [&](const auto& e) { return e.first == nameHash; });
    if (it == _ints.end())
        _ints.emplace_back(nameHash, value);
    else if (it->second == value)
        return;
    else
        it->second = value;
    for (const Transition& t : _transitions) {
        if (t.parameter != nameHash || t.value != value) continue;
        const int s = FindState(t.to);
        // During a fade the target counts as the current state, so heading there again does not
        // restart it. A skipped entry still leaves later ones a chance.
        if (s < 0 || s == (_next >= 0 ? _next : _current)) continue;
        if (_current < 0)
            Play(t.to);
        else
            StartFade(s, t.duration * _states[static_cast<std::size_t>(_current)].clip.length,
                      0.0f);
        break;
    }
}

int Animator::GetInteger(int nameHash) const {
    for (const auto& [k, v] : _ints)
        if (k == nameHash) return v;
    return 0;
}

void Animator::SetFloat(int nameHash, float value) {
    for (auto& [k, v] : _floats)
        if (k == nameHash) {
            v = value;
            return;
        }
    _floats.emplace_back(nameHash, value);
}

float Animator::GetFloat(int nameHash) const {
    for (const auto& [k, v] : _floats)
        if (k == nameHash) return v;
    return 0.0f;
}

const std::string& Animator::CurrentStateName() const {
    static const std::string none;
    return _current >= 0 ? _states[static_cast<std::size_t>(_current)].clip.name : none;
}

const std::string& Animator::NextStateName() const {
    static const std::string none;
    return _next >= 0 ? _states[static_cast<std::size_t>(_next)].clip.name : none;
}

float Animator::NormalizedTime() const {
    if (_current < 0) return 0.0f;
    return _time / _states[static_cast<std::size_t>(_current)].clip.length;
}

// A looping 2 s clip at 4.5 s gives 0.5 s, and at exactly 2 s gives 0. A 0.9 s one-shot at 1.3 s
// stays at 0.9 s, which holds its last pose.
float Animator::WrappedTime(int state, float time) const {
    const auto& clip = _states[static_cast<std::size_t>(state)].clip;
    if (clip.loop) return std::fmod(std::max(0.0f, time), clip.length);
    return std::clamp(time, 0.0f, clip.length);
}

void Animator::Sample(int state, float time, Pose& out) const {
    out.Clear();
    const auto& clip = _states[static_cast<std::size_t>(state)].clip;
    if (clip.sample) clip.sample(WrappedTime(state, time), out);
}

void Animator::OnEnable() {
    Engine::Current().GetSystem<AnimatorSystem>().Register(this);
    // With a state already chosen, enabling again resumes it instead of restarting the default.
    if (_current < 0 && !defaultState.empty() && HasState(defaultState)) Play(defaultState);
}

void Animator::OnDisable() {
    if (_system) _system->Unregister(this);
}

void Animator::Advance(float dt) {
    // States are often added after the component (and so after its enable step).
    if (_current < 0 && !defaultState.empty() && HasState(defaultState)) Play(defaultState);
    if (_current < 0) return;
    dt *= speed;

    // Root motion: how far the clips' root moved this frame, mixed like the pose.
    auto rootStep = [&](int state, float before, float after, glm::vec3& last) {
        const auto& clip = _states[static_cast<std::size_t>(state)].clip;
        if (!clip.rootMotion) return glm::vec3(0);
        glm::vec3 now;
        if (clip.loop && std::floor(after / clip.length) != std::floor(before / clip.length)) {
            // Wrapped: finish the old lap and start the new one from the clip's start.
            const glm::vec3 end = clip.rootMotion(clip.length);
            now = clip.rootMotion(WrappedTime(state, after));
            // With a root moving 1 unit per lap, going from 0.9 to 0.1 gives (1 - 0.9) + (0.1 - 0)
            // = 0.2, where plain subtraction would give -0.8.
            const glm::vec3 step = (end - last) + (now - clip.rootMotion(0));
            last = now;
            return step;
        }
        now = clip.rootMotion(WrappedTime(state, after));
        const glm::vec3 step = now - last;
        last = now;
        return step;
    };

    const float before = _time;
    _time += dt;
    glm::vec3 step = rootStep(_current, before, _time, _lastRoot);

    if (_next >= 0) {
        const float nb = _nextTime;
        _nextTime += dt;
        _fadeElapsed += dt;
        const float w = std::clamp(_fadeElapsed / _fade, 0.0f, 1.0f);
        // The target's step is taken on each frame of the fade so that _lastNextRoot keeps up. At
        // 0.05 s into a 0.2 s fade, w is 0.25.
        step = glm::mix(step, rootStep(_next, nb, _nextTime, _lastNextRoot), w);
        if (w >= 1.0f) {
            _current = _next;
            _time = _nextTime;
            _lastRoot = _lastNextRoot;
            _next = -1;
            Sample(_current, _time, _a);
            ApplyPose(_a);
        } else {
            Sample(_current, _time, _a);
            Sample(_next, _nextTime, _b);
            Pose::Blend(_a, _b, w, _blend);
            ApplyPose(_blend);
        }
    } else {
        Sample(_current, _time, _a);
        ApplyPose(_a);
        // A finished one-shot moves on to its follow-up state.
        const State& s = _states[static_cast<std::size_t>(_current)];
        // _time runs on past the end, so a clip that finished during a fade is still caught here
        // on the next frame.
        if (!s.clip.loop && _time >= s.clip.length && !s.next.empty()) {
            const int n = FindState(s.next);
            if (n >= 0 && n != _current) StartFade(n, s.exitFade, 0.0f);
        }
    }

    if (applyRootMotion && step != glm::vec3(0)) {
        Transform& t = GetTransform();
        // The step is in the object's own axes, so the local rotation turns it before it is added
        // to the position.
        t.SetLocalPosition(t.LocalPosition() + t.LocalRotation() * step);
    }
}

const std::vector<int>& Animator::BindParts(const Pose& pose) {
    for (Binding& b : _bindings)
        if (b.layout == pose.Layout() && b.layout != 0) return b.parts;
    _lastBinding = 1 - _lastBinding;
    Binding& b = _bindings[_lastBinding];
    b.layout = pose.Layout();
    b.parts.clear();
    for (const auto& [name, p] : pose.Parts()) {
        int found = -1;
        for (std::size_t i = 0; i < _parts.size(); ++i)
            if (_parts[i].name == name) {
                found = static_cast<int>(i);
                break;
            }
        if (found < 0) {
            found = static_cast<int>(_parts.size());
            GameObject* go = GetGameObject().FindDescendant(name);
            if (!go) {
                _parts.push_back({name, nullptr, nullptr, {}, {}, {}});
            } else {
                Transform& t = go->GetTransform();
                _parts.push_back({name, Ref<GameObject>(go), Ref<Transform>(t), t.LocalPosition(),
                                  t.LocalRotation(), t.LocalScale()});
            }
        }
        b.parts.push_back(found);
    }
    return b.parts;
}

void Animator::ApplyPose(const Pose& pose) {
    const std::vector<int>& bound = BindParts(pose);
    const auto slots = pose.Parts();
    _posed.assign(_parts.size(), 0);
    auto place = [](Part& part, const PartPose& p) {
        Transform* held = part.transform.Get();
        if (!held) {
            // Gone, or its object took another transform.
            GameObject* go = part.object.Get();
            if (!go) return;
            held = &go->GetTransform();
            part.transform = Ref<Transform>(*held);
        }
        Transform& t = *held;
        t.SetLocalPosition(part.restPosition + p.offset);
        t.SetLocalRotation(part.restRotation * p.rotation);
        t.SetLocalScale(part.restScale * p.scale);
    };
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const auto at = static_cast<std::size_t>(bound[i]);
        _posed[at] = 1;
        place(_parts[at], slots[i].second);
    }
    // Parts this pose leaves out stand at rest.
    const PartPose rest;
    for (std::size_t i = 0; i < _parts.size(); ++i)
        if (!_posed[i]) place(_parts[i], rest);
}

}  // namespace engine
