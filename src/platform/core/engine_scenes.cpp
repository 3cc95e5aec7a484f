// Scenes: the registry of builders, building a scene, and switching the active one (at once, at
// the end of the frame, or staged in the background).

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/trace.h"

namespace engine {

void Engine::RegisterScene(std::string name, SceneBuilder builder) {
    _registry[std::move(name)] = std::move(builder);
}

bool Engine::SceneExists(std::string_view name) const {
    return _registry.find(name) != _registry.end();
}

std::vector<std::string> Engine::SceneNames() const {
    std::vector<std::string> names;
    for (auto& [n, b] : _registry) names.push_back(n);
    return names;
}

void Engine::BuildInto(Scene& scene, const SceneBuilder& builder) {
    Scene* previous = _buildingScene;
    _buildingScene = &scene;
    ++_building;
    try {
        builder(scene);
    } catch (...) {
        --_building;
        _buildingScene = previous;
        for (auto& ref : _buildQueue)
            if (Component* c = ref.Get()) c->_pendingBuild = false;
        _buildQueue.clear();
        throw;
    }
    --_building;
    _buildingScene = previous;
    // The scene's own components wake when it is switched in; only those added to objects of other,
    // loaded scenes (persistent ones) wake now.
    auto queue = std::move(_buildQueue);
    _buildQueue.clear();
    for (auto& ref : queue)
        if (Component* c = ref.Get()) c->_pendingBuild = false;
    Waking waking(_waking);
    for (auto& ref : queue)
        if (Component* c = ref.Get(); c && c->GetGameObject().GetScene() != &scene) {
            GameObject& go = c->GetGameObject();
            if (go.GetScene()->Loaded() && go.ActiveInHierarchy()) CreateAndEnable(*c);
        }
}

void Engine::LoadSceneNow(std::string_view name) {
    auto it = _registry.find(name);
    if (it == _registry.end()) {
        Log::Error("Scene \"{}\" couldn't be loaded: no scene of that name is registered", name);
        return;
    }
    auto scene = std::make_unique<Scene>(std::string(name));
    BuildInto(*scene, it->second);
    SwitchTo(std::move(scene));
}

void Engine::RequestSceneLoad(std::string_view name) {
    if (!SceneExists(name)) {
        Log::Error("Scene \"{}\" couldn't be loaded: no scene of that name is registered", name);
        return;
    }
    _pendingScene = std::string(name);
    _pendingSceneSet = true;
}

std::shared_ptr<AsyncLoad> Engine::RequestSceneLoadAsync(std::string_view name) {
    auto load = std::make_shared<AsyncLoad>();
    load->_sceneName = std::string(name);
    if (!SceneExists(name)) {
        Log::Error("Scene \"{}\" couldn't be loaded: no scene of that name is registered", name);
        load->_done = true;
        return load;
    }
    _asyncLoads.push_back(load);
    return load;
}

void Engine::RunSceneSwitch() {
    if (_pendingSceneSet) {
        _pendingSceneSet = false;
        // A builder that throws leaves the current scene in place; the frame loop goes on.
        try {
            LoadSceneNow(_pendingScene);
        } catch (...) {
            ReportException(nullptr, ("building scene " + _pendingScene).c_str(),
                            std::current_exception());
        }
    }
    // Asynchronous loads build in the frame after the request and switch once activation is allowed.
    for (std::size_t i = 0; i < _asyncLoads.size(); ++i) {
        auto load = _asyncLoads[i];
        if (!load->_staged) {
            auto scene = std::make_unique<Scene>(load->_sceneName);
            try {
                BuildInto(*scene, _registry.find(load->_sceneName)->second);
            } catch (...) {
                ReportException(nullptr, ("building scene " + load->_sceneName).c_str(),
                                std::current_exception());
                load->_done = true;
                load->_progress = 1;
                continue;
            }
            load->_staged = std::move(scene);
            load->_progress = 0.9f;
        }
    }
    for (std::size_t i = 0; i < _asyncLoads.size(); ++i) {
        auto load = _asyncLoads[i];
        if (load->_done || !load->_staged || !load->_allowActivation) continue;
        load->_progress = 1;
        load->_done = true;
        SwitchTo(std::move(load->_staged));
    }
    std::erase_if(_asyncLoads, [](auto& l) { return l->_done; });
}

void Engine::SwitchTo(std::unique_ptr<Scene> scene) {
    // Loads of other scenes still waiting are superseded by this switch only if they target it.
    UnloadScene(*_active);
    _active = std::move(scene);
    _active->_loaded = true;
    // The roots as they are now: a creation step may move its object to the persistent scene.
    std::vector<Ref<GameObject>> roots;
    roots.reserve(_active->_roots.size());
    for (auto& root : _active->_roots) roots.emplace_back(*root);
    for (auto& root : roots)
        if (root) AwakenTree(*root);
    if (Trace::Enabled()) Trace::Write("SceneSwitch", {{"scene", _active->Name()}});
    for (std::size_t i = 0; i < _systems.size(); ++i) _systems[i]->OnSceneLoaded(*_active);
    if (onSceneSwitched) onSceneSwitched(_active->Name());
}

void Engine::UnloadScene(Scene& scene) {
    std::vector<Component*> live;
    for (auto& root : scene._roots) LiveComponentsOf(*root, live);
    for (Component* c : live) DisableComponent(*c, true);
    while (!scene._roots.empty()) DestroyObjectNow(*scene._roots.back());
    scene._loaded = false;
}

}  // namespace engine
