#include "platform/core/scene.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace engine {

Scene::Scene(std::string name) : _name(std::move(name)) {}
Scene::~Scene() = default;

GameObject& Scene::CreateObject(std::string name) {
    auto go = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
    // Taken before the move; it stays valid when _roots grows, since only the owning pointers are
    // relocated.
    GameObject& ref = *go;
    _roots.push_back(std::move(go));
    return ref;
}

GameObject* Scene::Find(std::string_view name) const {
    // A full pass over the roots comes first, so a later root beats a descendant of the same name
    // under an earlier one.
    for (auto& r : _roots)
        if (r->Name == name) return r.get();
    for (auto& r : _roots)
        if (auto* g = r->FindDescendant(name)) return g;
    return nullptr;
}

std::unique_ptr<GameObject> Scene::Detach(GameObject& root) {
    auto it = std::find_if(_roots.begin(), _roots.end(), [&](auto& r) { return r.get() == &root; });
    if (it == _roots.end()) return nullptr;
    // Ownership leaves the slot before the erase, which would otherwise destroy the object. A
    // non-root gives null.
    auto owned = std::move(*it);
    _roots.erase(it);
    return owned;
}

void Scene::AdoptRoot(std::unique_ptr<GameObject> root, int index) {
    // With three roots, index 1 inserts before the second, while -1 or 3 appends.
    if (index < 0 || index >= static_cast<int>(_roots.size()))
        _roots.push_back(std::move(root));
    else
        _roots.insert(_roots.begin() + index, std::move(root));
}

void SceneManager::Register(std::string name, SceneBuilder builder) {
    Engine::Current().RegisterScene(std::move(name), std::move(builder));
}
bool SceneManager::Exists(std::string_view name) {
    return Engine::Current().SceneExists(name);
}
std::vector<std::string> SceneManager::Names() {
    return Engine::Current().SceneNames();
}
void SceneManager::LoadScene(std::string_view name) {
    Engine::Current().RequestSceneLoad(name);
}
std::shared_ptr<AsyncLoad> SceneManager::LoadSceneAsync(std::string_view name) {
    return Engine::Current().RequestSceneLoadAsync(name);
}
const std::string& SceneManager::ActiveSceneName() {
    return Engine::Current().ActiveScene().Name();
}
Scene& SceneManager::ActiveScene() {
    return Engine::Current().ActiveScene();
}

GameObject& Instantiate(const Template& tmpl, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent, std::string name) {
    Engine& engine = Engine::Current();
    engine.BeginBuild();
    GameObject* go = nullptr;
    try {
        if (parent) {
            go = &parent->GetGameObject().CreateChild(std::move(name));
        } else {
            // A scene under construction takes precedence, so a builder's objects land in it and
            // not in the active scene.
            Scene* scene = engine.BuildingScene() ? engine.BuildingScene() : &engine.ActiveScene();
            go = &scene->CreateObject(std::move(name));
        }
        // Placed before the template runs, so the template can read or override the position and
        // rotation.
        go->GetTransform().SetPosition(position);
        go->GetTransform().SetRotation(rotation);
        if (tmpl) tmpl(*go);
    } catch (...) {
        // Both exits must call EndBuild to match the BeginBuild above.
        engine.EndBuild();
        throw;
    }
    engine.EndBuild();
    return *go;
}

void Destroy(GameObject& object) {
    Engine::Current().QueueDestroy(object);
}
void Destroy(Component& component) {
    Engine::Current().QueueDestroy(component);
}

}  // namespace engine
