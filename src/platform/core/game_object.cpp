#include "platform/core/game_object.h"

#include "platform/core/engine.h"
#include "platform/core/scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name)
    : Name(std::move(name)),
      _scene(&scene),
      _transform(std::make_unique<Transform>(*this)),
      _instanceId(static_cast<int>(Engine::Current().NextInstanceId())) {}

GameObject::~GameObject() {
    // Children first, then components, so nothing sees a half-destroyed parent.
    _children.clear();
    _components.clear();
}

bool GameObject::ActiveInHierarchy() const {
    for (const GameObject* g = this; g; g = g->_parent)
        if (!g->_activeSelf) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    // Read before the flag changes; under an inactive parent both readings are false, so no
    // lifecycle step runs.
    const bool was = ActiveInHierarchy();
    _activeSelf = active;
    NotifyActivation(was, ActiveInHierarchy());
}

void GameObject::NotifyActivation(bool wasActive, bool nowActive) {
    if (wasActive == nowActive || !_scene->Loaded() || !Engine::HasCurrent()) return;
    if (nowActive)
        Engine::Current().ObjectActivated(*this);
    else
        Engine::Current().ObjectDeactivated(*this);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    component->_gameObject = this;
    component->_transform = _transform.get();
    Component& c = *component;
    _components.push_back(std::move(component));
    Engine::Current().ComponentAttached(c);
}

GameObject& GameObject::CreateChild(std::string name) {
    auto child = std::unique_ptr<GameObject>(new GameObject(*_scene, std::move(name)));
    child->_parent = this;
    GameObject& ref = *child;
    _children.push_back(std::move(child));
    return ref;
}

GameObject* GameObject::FindChild(std::string_view name) const {
    for (auto& c : _children)
        if (c->Name == name) return c.get();
    return nullptr;
}

GameObject* GameObject::FindDescendant(std::string_view name) const {
    for (auto& c : _children) {
        // Depth first: with children A (holding X) and X, the X under A is returned.
        if (c->Name == name) return c.get();
        if (auto* g = c->FindDescendant(name)) return g;
    }
    return nullptr;
}

void GameObject::MarkPersistent() {
    Engine& engine = Engine::Current();
    if (_parent) _transform->SetParent(nullptr, true);
    if (_scene == &engine.PersistentScene()) return;
    const bool wasLoaded = _scene->Loaded();
    // Detach works on a root, hence the unparenting above; owned keeps the object alive until the
    // persistent scene adopts it.
    auto owned = _scene->Detach(*this);
    Scene& persistent = engine.PersistentScene();
    SetSceneRecursive(&persistent);
    persistent.AdoptRoot(std::move(owned));
    // An object marked while its scene was still being built wakes with the persistent scene.
    if (!wasLoaded) engine.ObjectActivated(*this);
}

void GameObject::SetSceneRecursive(Scene* scene) {
    _scene = scene;
    for (auto& c : _children) c->SetSceneRecursive(scene);
}

void GameObject::MarkDestroyQueued() {
    _destroyQueued = true;
    // Descendants are flagged too, so a later QueueDestroy on one returns early.
    for (auto& c : _children) c->MarkDestroyQueued();
}

}  // namespace engine
