#pragma once
// Scene-scoped singleton base: a global access point to a manager that belongs to one scene (level
// manager, UI managers, mode managers). It never creates or destroys anything: the slot holds the
// component that registered last, and reads as empty once that component's scene is gone.
//
//   class MzLevelManager : public MzSingleton<MzLevelManager> { ... };
//   if (auto* lm = MzLevelManager::Instance()) lm->LevelComplete();

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/ref.h"

template <class T>
class MzSingleton : public engine::Component {
  public:
    // The registered component; while the slot is empty, the first active T of the loaded scenes,
    // woken or not (searched again on every access), or none.
    static T* Instance() {
        if (!_instance && engine::Engine::HasCurrent())
            _instance = engine::Engine::Current().FindFirstActiveWokenOrNot<T>();
        return _instance.Get();
    }
    static void SetInstance(T* value) { _instance = value; }

  protected:
    // Derived classes that override these call the base step first.
    void OnCreate() override { Init(); }
    void OnStart() override { Init(); }

  private:
    void Init() {
        T* self = static_cast<T*>(this);
        if (_instance.Get() == self) return;
        _instance = self;
    }

    static inline engine::Ref<T> _instance;
};

#include "framework/persistent_singleton.h"
