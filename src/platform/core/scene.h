#pragma once
// Scenes: trees of game objects built by a registered builder function, loaded synchronously (the
// switch happens at the end of the frame) or asynchronously with activation held back.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/game_object.h"

namespace engine {

class Scene {
  public:
    explicit Scene(std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return _name; }
    bool Loaded() const { return _loaded; }

    // Creates a root object. While the scene is being built its components wait for the scene to load.
    GameObject& CreateObject(std::string name);
    const std::vector<std::unique_ptr<GameObject>>& Roots() const { return _roots; }
    GameObject* Find(std::string_view name) const;  // roots first, then depth first

  private:
    friend class Engine;
    friend class GameObject;
    friend class Transform;

    std::unique_ptr<GameObject> Detach(GameObject& root);
    void AdoptRoot(std::unique_ptr<GameObject> root, int index = -1);

    std::string _name;
    std::vector<std::unique_ptr<GameObject>> _roots;
    bool _loaded = false;
};

using SceneBuilder = std::function<void(Scene&)>;

// A load in progress. Progress reaches 0.9 while activation is held back, 1 once switched.
class AsyncLoad {
  public:
    float Progress() const { return _progress; }
    bool IsDone() const { return _done; }
    bool AllowSceneActivation() const { return _allowActivation; }
    void SetAllowSceneActivation(bool allow) { _allowActivation = allow; }
    const std::string& SceneName() const { return _sceneName; }

  private:
    friend class Engine;
    std::string _sceneName;
    float _progress = 0;
    bool _done = false;
    bool _allowActivation = true;
    std::unique_ptr<Scene> _staged;
};

class SceneManager {
  public:
    static void Register(std::string name, SceneBuilder builder);
    static bool Exists(std::string_view name);
    static std::vector<std::string> Names();
    // Replaces the active scene at the end of this frame.
    static void LoadScene(std::string_view name);
    static std::shared_ptr<AsyncLoad> LoadSceneAsync(std::string_view name);
    static const std::string& ActiveSceneName();
    static Scene& ActiveScene();
};

// Templates are builders that fill a fresh root object.
using Template = std::function<void(GameObject&)>;

// Copies a template: a new object under `parent` (or a root of the active scene) at a world position
// and rotation. On a live scene its components are created and enabled at once.
GameObject& Instantiate(const Template& tmpl, const glm::vec3& position = glm::vec3(0),
                        const glm::quat& rotation = glm::quat(1, 0, 0, 0),
                        Transform* parent = nullptr, std::string name = "");

// Destroys at the end of the frame: disable steps, then destroy steps.
void Destroy(GameObject& object);
void Destroy(Component& component);

// The first active, enabled component of a type in the loaded scenes.
template <class T>
T* FindFirstActive();
template <class T>
std::vector<T*> FindAllActive();

}  // namespace engine
