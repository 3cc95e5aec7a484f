#pragma once
// Plays animation states on a character: named states (each a clip), cross-fades by state name,
// integer parameters by name hash that can trigger transitions, and root motion. Each frame (the
// engine's late-frame phase, scaled time) it poses the named child parts of its object. Parts are
// looked up by name once, when a pose first names them; after that a pose's slots are bound to
// the parts by index for as long as the pose's layout holds.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/animation_clip.h"
#include "platform/core/component.h"

namespace engine {

class GameObject;
class AnimatorSystem;

class Animator : public Component {
  public:
    ~Animator() override;

    // The same hash for the same name, for the whole run (32-bit FNV-1a).
    static int StringToHash(std::string_view name);

    // Adds (or replaces) a state. A non-looping state with `next` set moves on to it when it ends,
    // fading over `exitFade` seconds; without `next` it holds its last pose.
    void AddState(AnimationClip clip, std::string next = {}, float exitFade = 0.15f);
    bool HasState(std::string_view name) const;
    // When the integer parameter `parameterHash` becomes `value`, cross-fade to `toState`
    // (from any other state) over `normalizedDuration` of the current state's length.
    void AddTransition(int parameterHash, int value, std::string toState,
                       float normalizedDuration = 0.1f);

    // Starts `stateName` right away at `normalizedTime`. An unknown name writes an error line and
    // changes nothing.
    void Play(std::string_view stateName, float normalizedTime = 0.0f);
    // Fades from the current state to `stateName` over `normalizedTransitionDuration` times the
    // current state's length; the target starts at `normalizedTimeOffset`. Fading to the current
    // state restarts it. An unknown name writes an error line and changes nothing.
    void CrossFade(std::string_view stateName, float normalizedTransitionDuration, int layer = -1,
                   float normalizedTimeOffset = 0.0f);

    void SetInteger(int nameHash, int value);
    void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
    int GetInteger(int nameHash) const;
    int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
    void SetFloat(int nameHash, float value);
    float GetFloat(int nameHash) const;

    // The state playing (the one faded from while a cross-fade runs).
    const std::string& CurrentStateName() const;
    bool IsInState(std::string_view name) const { return CurrentStateName() == name; }
    bool IsInTransition() const { return _next >= 0; }
    // The state being faded to, or empty.
    const std::string& NextStateName() const;
    // Time into the current state in lengths (1.5 = one and a half plays).
    float NormalizedTime() const;

    // Plays on enable; empty leaves the character at rest until told otherwise.
    std::string defaultState = "Idle";
    // Moves the object along the clips' root motion; off keeps it in place.
    bool applyRootMotion = false;
    float speed = 1.0f;

    // Advances by `dt` seconds and poses the parts (the animator system calls it every frame).
    void Advance(float dt);

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class AnimatorSystem;
    struct State {
        AnimationClip clip;
        std::string next;
        float exitFade;
        int hash;
    };
    struct Transition {
        int parameter;
        int value;
        std::string to;
        float duration;
    };
    struct Part {
        std::string name;
        Ref<GameObject> object;
        Ref<Transform> transform;  // the object's, held on its own: one lookup less a frame
        glm::vec3 restPosition;
        glm::quat restRotation;
        glm::vec3 restScale;
    };
    int FindState(std::string_view name) const;
    void StartFade(int target, float seconds, float normalizedOffset);
    void Sample(int state, float time, Pose& out) const;
    float WrappedTime(int state, float time) const;
    void ApplyPose(const Pose& pose);
    // The parts of the pose's slots, by index into _parts (-1: no such object).
    const std::vector<int>& BindParts(const Pose& pose);

    std::vector<State> _states;
    std::vector<Transition> _transitions;
    std::vector<std::pair<int, int>> _ints;
    std::vector<std::pair<int, float>> _floats;
    int _current = -1;
    float _time = 0;
    int _next = -1;
    float _nextTime = 0;
    float _fade = 0;
    float _fadeElapsed = 0;
    glm::vec3 _lastRoot{0};
    glm::vec3 _lastNextRoot{0};
    std::vector<Part> _parts;
    // Slot-to-part bindings of the last two layouts applied (a state's pose and a fade's blend).
    struct Binding {
        std::uint64_t layout = 0;
        std::vector<int> parts;
    };
    Binding _bindings[2];
    int _lastBinding = 0;
    std::vector<char> _posed;
    Pose _a, _b, _blend;
    AnimatorSystem* _system = nullptr;
};

}  // namespace engine
