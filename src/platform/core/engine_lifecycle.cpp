// The component lifecycle: creation and enable steps as objects activate, disable steps as they
// deactivate, the list of live components, and deferred and immediate destruction.

#include <algorithm>

#include "platform/core/engine.h"

namespace engine {

void Engine::ComponentAttached(Component& c) {
    if (_building > 0) {
        c._pendingBuild = true;
        _buildQueue.emplace_back(c);
        return;
    }
    GameObject& go = c.GetGameObject();
    if (go.GetScene()->Loaded() && go.ActiveInHierarchy()) CreateAndEnable(c);
}

void Engine::EndBuild() {
    if (_building == 0) return;
    if (--_building > 0) return;
    auto queue = std::move(_buildQueue);
    _buildQueue.clear();
    for (auto& ref : queue)
        if (Component* c = ref.Get()) c->_pendingBuild = false;
    Waking waking(_waking);
    for (auto& ref : queue) {
        Component* c = ref.Get();
        if (!c) continue;
        GameObject& go = c->GetGameObject();
        if (go.GetScene()->Loaded() && go.ActiveInHierarchy()) CreateAndEnable(*c);
    }
}

void Engine::CreateAndEnable(Component& c) {
    // A component of an unfinished build wakes when the build ends, with the rest of its tree.
    if (c._pendingBuild) return;
    GameObject& go = c.GetGameObject();
    if (!c._created) {
        c._created = true;
        Guarded(c, "creation", [&c] { c.OnCreate(); });
    }
    if (c._live || !c._enabled || c._destroyQueued || !go.ActiveInHierarchy()) return;
    c._live = true;
    AddToUpdateList(c);
    Guarded(c, "enable", [&c] { c.OnEnable(); });
    if (c._live && !c._started && !c._startQueued) {
        c._startQueued = true;
        _pendingStarts.emplace_back(c);
    }
}

void Engine::AwakenTree(GameObject& go) {
    if (!go.ActiveInHierarchy()) return;
    Waking waking(_waking);
    Ref<GameObject> self(go);
    // Index loop: steps may add components while we walk.
    for (std::size_t i = 0; i < go._components.size(); ++i) {
        CreateAndEnable(*go._components[i]);
        if (!self || !go.ActiveInHierarchy()) return;
    }
    // The children as they are now: a step may move one away (to the root, to the persistent
    // scene), which would shift the list under an index.
    std::vector<Ref<GameObject>> children;
    children.reserve(go._children.size());
    for (auto& child : go._children) children.emplace_back(*child);
    for (auto& child : children)
        if (child) AwakenTree(*child);
}

void Engine::ObjectActivated(GameObject& go) {
    if (!go.GetScene()->Loaded()) return;
    AwakenTree(go);
}

void Engine::ObjectDeactivated(GameObject& go) {
    std::vector<Component*> live;
    LiveComponentsOf(go, live);
    for (Component* c : live) DisableComponent(*c, true);
}

void Engine::LiveComponentsOf(GameObject& root, std::vector<Component*>& out) {
    for (auto& c : root._components)
        if (c->_live) out.push_back(c.get());
    for (auto& child : root._children) LiveComponentsOf(*child, out);
}

void Engine::ComponentEnabledChanged(Component& c) {
    GameObject& go = c.GetGameObject();
    if (!go.GetScene()->Loaded()) return;
    if (c._enabled) {
        if (go.ActiveInHierarchy()) CreateAndEnable(c);
    } else if (c._live) {
        DisableComponent(c, false);
    }
}

void Engine::DisableComponent(Component& c, bool objectGoingInactive) {
    if (!c._live) return;
    c._live = false;
    RemoveFromUpdateList(c);
    // Routines belong to the object being active, not to the component's own flag.
    if (objectGoingInactive) StopRoutines(c);
    Guarded(c, "disable", [&c] { c.OnDisable(); });
}

void Engine::AddToUpdateList(Component& c) {
    ++_liveVersion;
    c._updateSlot = static_cast<int>(_updateList.size());
    _updateList.push_back(&c);
}

void Engine::RemoveFromUpdateList(Component& c) {
    ++_liveVersion;
    if (c._updateSlot >= 0 && c._updateSlot < static_cast<int>(_updateList.size()) &&
        _updateList[static_cast<std::size_t>(c._updateSlot)] == &c) {
        _updateList[static_cast<std::size_t>(c._updateSlot)] = nullptr;
        _updateListDirty = true;
    }
    c._updateSlot = -1;
}

void Engine::QueueDestroy(GameObject& go) {
    if (go._destroyQueued) return;
    go.MarkDestroyQueued();
    _destroyObjects.emplace_back(go);
}

void Engine::QueueDestroy(Component& c) {
    if (c._destroyQueued) return;
    c._destroyQueued = true;
    _destroyComponents.emplace_back(c);
}

void Engine::RunDestroys() {
    while (!_destroyObjects.empty() || !_destroyComponents.empty()) {
        auto components = std::move(_destroyComponents);
        _destroyComponents.clear();
        for (auto& ref : components) {
            Component* c = ref.Get();
            if (!c) continue;
            DisableComponent(*c, true);
            if (c->_created) Guarded(*c, "destroy", [c] { c->OnDestroy(); });
            StopRoutines(*c);
            auto& list = c->GetGameObject()._components;
            std::erase_if(list, [c](auto& p) { return p.get() == c; });
        }
        auto objects = std::move(_destroyObjects);
        _destroyObjects.clear();
        for (auto& ref : objects)
            if (GameObject* go = ref.Get()) DestroyObjectNow(*go);
    }
}

void Engine::DestroyImmediate(GameObject& go) {
    go.MarkDestroyQueued();
    DestroyObjectNow(go);
}

void Engine::DestroyObjectNow(GameObject& go) {
    Ref<GameObject> self(go);
    std::vector<Component*> live;
    LiveComponentsOf(go, live);
    for (Component* c : live) DisableComponent(*c, true);
    // Destroy steps for every component whose creation step ran, children after parents.
    std::vector<Ref<Component>> created;
    std::vector<GameObject*> stack{&go};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        for (auto& c : g->_components)
            if (c->_created) created.emplace_back(*c);
        for (auto it = g->_children.rbegin(); it != g->_children.rend(); ++it)
            stack.push_back(it->get());
    }
    for (auto& ref : created)
        if (Component* c = ref.Get()) {
            StopRoutines(*c);
            Guarded(*c, "destroy", [c] { c->OnDestroy(); });
        }
    // Something in a destroy step may have destroyed it already.
    if (!self) return;
    if (go._parent) {
        auto& siblings = go._parent->_children;
        std::erase_if(siblings, [&go](auto& p) { return p.get() == &go; });
    } else {
        auto owned = go._scene->Detach(go);
    }
}

}  // namespace engine
