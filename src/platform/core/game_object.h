#pragma once
// A node of a scene: name, tag, layer, active flag, transform, components and children. Its scene
// owns it; it owns its components and children.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"

namespace engine {

class Scene;

class GameObject : public Tracked {
  public:
    ~GameObject() override;

    std::string Name;
    std::string Tag = "Untagged";
    int Layer = 0;

    int InstanceId() const { return _instanceId; }
    Transform& GetTransform() const { return *_transform; }
    Scene* GetScene() const { return _scene; }

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);
    bool CompareTag(std::string_view tag) const { return Tag == tag; }
    // True once destruction has been requested (it happens at the end of the frame).
    bool DestroyQueued() const { return _destroyQueued; }

    // Adds a component; on a live active object it runs its creation and enable steps at once and
    // starts before the next frame's updates.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        Attach(std::move(owned));
        return ref;
    }

    template <class T>
    T* GetComponent() const {
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // This object first, then its parents, nearest first.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const GameObject* g = this; g; g = g->_parent)
            if (includeInactive || g->ActiveInHierarchy())
                if (auto* t = g->GetComponent<T>()) return t;
        return nullptr;
    }
    // This object first, then its children depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& child : _children)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    // Creates a child object at the local origin.
    GameObject& CreateChild(std::string name);
    GameObject* Parent() const { return _parent; }
    const std::vector<std::unique_ptr<GameObject>>& Children() const { return _children; }
    GameObject* FindChild(std::string_view name) const;       // direct children
    GameObject* FindDescendant(std::string_view name) const;  // depth first, includes inactive

    // Keeps the object (a root, or moved to the root first) alive across scene loads.
    void MarkPersistent();

    // Replaces the transform with a subclass (UI rectangles); keeps local values.
    template <class T>
    T& UseTransform() {
        if (auto* t = dynamic_cast<T*>(_transform.get())) return *t;
        auto fresh = std::make_unique<T>(*this);
        fresh->SetLocalPosition(_transform->LocalPosition());
        fresh->SetLocalRotation(_transform->LocalRotation());
        fresh->SetLocalScale(_transform->LocalScale());
        T& ref = *fresh;
        _transform = std::move(fresh);
        for (auto& c : _components) c->_transform = &ref;
        ref.MarkSubtreeStale();
        return ref;
    }

  private:
    friend class Scene;
    friend class Engine;
    friend class Transform;
    friend class Component;

    GameObject(Scene& scene, std::string name);
    void Attach(std::unique_ptr<Component> component);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !ActiveInHierarchy()) return;
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto& child : _children) child->CollectInChildren(out, includeInactive);
    }
    void SetSceneRecursive(Scene* scene);
    void NotifyActivation(bool wasActive, bool nowActive);
    void MarkDestroyQueued();

    Scene* _scene;
    GameObject* _parent = nullptr;
    std::unique_ptr<Transform> _transform;
    std::vector<std::unique_ptr<Component>> _components;
    std::vector<std::unique_ptr<GameObject>> _children;
    int _instanceId;
    bool _activeSelf = true;
    bool _destroyQueued = false;
};

}  // namespace engine
