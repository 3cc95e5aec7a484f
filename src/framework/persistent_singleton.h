#pragma once
// Persistent singleton base: one instance for the whole run (game manager, sound manager, analytics
// adapters). The first instance to register wins and moves to the scene that survives loads; a
// later copy (one placed in a later scene) runs its creation and enable steps like any component
// and destroys its own object at its start step. Reading Instance never yields none: with no
// instance anywhere, an object "AutoCreated_<type name>" is made for it.

#include <string>

#include "framework/type_name.h"
#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/core/scene.h"

template <class T>
class MzPersistentSingleton : public engine::Component {
  public:
    static T* Instance() {
        if (T* live = _instance.Get()) return live;
        // A manager placed in the scene counts before it has woken: one made up in its place would
        // have default settings, and the scene's own would then destroy itself as a duplicate.
        _instance = engine::Engine::Current().FindFirstActiveWokenOrNot<T>();
        if (!_instance) {
            engine::GameObject& object = engine::Engine::Current().ActiveScene().CreateObject(
                "AutoCreated_" + MzTypeName<T>());
            _instance = &object.template AddComponent<T>();
        }
        _instance->GetGameObject().MarkPersistent();
        return _instance.Get();
    }
    static void SetInstance(T* value) { _instance = value; }

  protected:
    // Derived classes that override these call the base step first.
    void OnCreate() override { Init(); }
    void OnStart() override {
        if (_instance.Get() != static_cast<T*>(this)) engine::Destroy(GetGameObject());
    }

  private:
    void Init() {
        if (_instance) return;
        _instance = static_cast<T*>(this);
        GetGameObject().MarkPersistent();
    }

    static inline engine::Ref<T> _instance;
};
