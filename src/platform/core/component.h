#pragma once
// Base of every behaviour attached to a game object. The engine calls the steps in this order:
// creation, enable, start (before the first per-frame step), per-frame, trigger contacts, disable and
// destroy. A component hosts timed routines and delayed calls of its own named operations.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
class Engine;

class Component : public Tracked {
  public:
    Component() = default;
    ~Component() override = default;

    GameObject& GetGameObject() const { return *_gameObject; }
    // The object's transform, kept here (the object updates it when it replaces its transform), so
    // per-frame walks over components reach it without going through the object.
    Transform& GetTransform() const { return *_transform; }

    // The enabled flag of this component; it runs only while enabled on an active object.
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    // Readable type name (for logs and traces).
    std::string TypeName() const;

    // Timed routines, started eagerly up to their first wait.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Delayed call of one of this component's named operations, counted in scaled time.
    void Invoke(std::string_view operation, float delaySeconds);
    void CancelInvoke(std::string_view operation);
    void CancelInvoke();
    bool IsInvoking(std::string_view operation) const;
    // Runs a named operation now; false (with an error line) when there is none of that name.
    bool CallOperation(std::string_view operation);
    bool HasOperation(std::string_view operation) const;

  protected:
    // Names an operation for delayed calls ("Kick", "DoRealtime", ...); usually in the constructor.
    void BindOperation(std::string name, std::function<void()> fn);

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    // The base's own is empty and marks the component as having nothing to do each frame, so the
    // engine stops calling it (each call runs inside the engine's guard, which costs in the page).
    // An override must never call it: that component would not be called again.
    virtual void OnUpdate() { _noFrameUpdate = true; }
    // Runs once per fixed physics step for components that set _receivesFixedUpdate.
    virtual void OnFixedUpdate() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    bool _receivesFixedUpdate = false;

  private:
    friend class GameObject;
    friend class Engine;
    friend class Collider;

    GameObject* _gameObject = nullptr;
    Transform* _transform = nullptr;  // _gameObject's transform
    bool _enabled = true;
    bool _created = false;        // creation step ran
    bool _noFrameUpdate = false;  // its OnUpdate is the base's empty one
    bool _live = false;           // enable step ran and disable step has not
    bool _started = false;        // start step ran
    bool _startQueued = false;
    bool _destroyQueued = false;
    bool _pendingBuild = false;  // attached during a build; wakes when the build ends
    int _updateSlot = -1;        // index in the engine's per-frame list
    std::vector<std::pair<std::string, std::function<void()>>> _operations;
};

}  // namespace engine
