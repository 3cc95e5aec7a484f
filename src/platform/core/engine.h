#pragma once
// The engine: owns the scenes, time, input, routines, delayed calls and the engine systems
// (physics, rendering, UI, audio, store, ...), and runs the frame loop.
//
// Frame order (Engine::Step):
//   1. time        advance the clock (real or virtual), scale it
//   2. input       poll sources, apply events; systems' OnInput (UI pointer dispatch, finished
//                  web requests' completions)
//   3. start       pending start steps
//   4. physics     fixed steps from the scaled-time accumulator, each followed by trigger contacts
//   5. update      per-frame steps
//  5b. navigation  systems' OnAfterUpdate: the crowd of navigation agents steers and moves by the
//                  scaled frame time, so destinations set in this frame's updates count at once
//                  and routines, animators and the render see where the agents are now
//   6. routines    resumed routines, then delayed calls
//   7. tweens      systems' OnLateFrame (tweens, animators)
//   8. cleanup     deferred destruction, then a pending scene switch
//   9. render      systems' OnRender

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/frame_clock.h"
#include "platform/core/game_object.h"
#include "platform/core/input.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"

namespace engine {

// An engine-wide service. Created on first use (GetSystem) and destroyed with the engine, after
// every scene has been unloaded. Hooks run in the frame phases named above, in creation order.
class EngineSystem {
  public:
    virtual ~EngineSystem() = default;
    virtual void OnInput() {}
    virtual void OnFixedStep(float /*dt*/) {}
    virtual void OnAfterUpdate() {}
    virtual void OnLateFrame() {}
    virtual void OnRender() {}
    virtual void OnSceneLoaded(Scene& /*scene*/) {}
};

enum class ClockKind { Real, Virtual };

namespace detail {
std::size_t NextLiveTypeSlot();
// A small index per component type asked about, for the engine's per-type lists of live ones.
template <class T>
std::size_t LiveTypeSlot() {
    static const std::size_t slot = NextLiveTypeSlot();
    return slot;
}
}  // namespace detail

struct EngineConfig {
    ClockKind clock = ClockKind::Virtual;
    float virtualFrameTime = 1.0f / 60.0f;
    bool headless = true;
    int screenWidth = 540;
    int screenHeight = 960;
    // The real clock's source of time and sleep (null: the steady clock).
    FrameClock* realClock = nullptr;
};

class Engine {
  public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();

    const EngineConfig& Config() const { return _config; }
    bool Headless() const { return _config.headless; }

    template <class S>
    S& GetSystem() {
        auto it = _systemIndex.find(typeid(S));
        if (it != _systemIndex.end()) return static_cast<S&>(*_systems[it->second]);
        auto sys = std::make_unique<S>();
        S& ref = *sys;
        _systemIndex.emplace(typeid(S), _systems.size());
        _systems.push_back(std::move(sys));
        return ref;
    }
    template <class S>
    S* FindSystem() {
        auto it = _systemIndex.find(typeid(S));
        return it == _systemIndex.end() ? nullptr : static_cast<S*>(_systems[it->second].get());
    }
    // Installs a system built elsewhere (for example a window backend with arguments).
    template <class S>
    S& InstallSystem(std::unique_ptr<S> sys) {
        S& ref = *sys;
        _systemIndex[typeid(S)] = _systems.size();
        _systems.push_back(std::move(sys));
        return ref;
    }

    // Runs one frame.
    void Step();
    // Runs frames until Quit, or until `seconds` of unscaled time when positive. On the desktop it
    // returns then. In the browser the page's frame callback runs the frames instead: Run hands
    // over to it and never returns (the caller's locals stay alive for the frames to use).
    void Run(double seconds = 0);
    // The next frame counts as a usual first frame, so time spent away (a hidden browser tab, a
    // stalled page) is no jump in game time.
    void ResumeClock() { _clockStarted = false; }
    void Quit() { _quit = true; }
    bool QuitRequested() const { return _quit; }

    TimeState& TimeData() { return _time; }
    // The display's refresh rate, from the window (0: none): the real clock never runs frames
    // faster than it.
    void SetDisplayRefreshRate(int hz) { _time.displayRefreshRate = hz > 0 ? hz : 0; }
    // The window is minimised or hidden (from the window): nothing is drawn, and a real-clock frame
    // waits for input (frame_clock.h) instead of spinning.
    void SetDisplayHidden(bool hidden) { _displayHidden = hidden; }
    bool DisplayHidden() const { return _displayHidden; }
    InputState& InputData() { return _input; }
    void AddInputSource(InputSource* source) { _inputSources.push_back(source); }
    void RemoveInputSource(InputSource* source);

    // Scenes.
    void RegisterScene(std::string name, SceneBuilder builder);
    bool SceneExists(std::string_view name) const;
    std::vector<std::string> SceneNames() const;
    // Loads the scene right now (tests, boot); game code uses SceneManager::LoadScene.
    void LoadSceneNow(std::string_view name);
    void RequestSceneLoad(std::string_view name);
    std::shared_ptr<AsyncLoad> RequestSceneLoadAsync(std::string_view name);
    Scene& ActiveScene() { return *_active; }
    Scene& PersistentScene() { return *_persistent; }
    // Builds an object tree outside any registered scene builder with the lifecycle deferred to
    // the end of the build (used by Instantiate and tests).
    void BeginBuild() { ++_building; }
    void EndBuild();

    Scene* BuildingScene() const { return _buildingScene; }
    bool Building() const { return _building > 0; }
    // Called when a scene switch happens: (new scene name).
    std::function<void(const std::string&)> onSceneSwitched;

    // Lifecycle plumbing used by GameObject/Component.
    void ComponentAttached(Component& c);
    void ObjectActivated(GameObject& go);
    void ObjectDeactivated(GameObject& go);
    void ComponentEnabledChanged(Component& c);
    void QueueDestroy(GameObject& go);
    void QueueDestroy(Component& c);
    void DestroyImmediate(GameObject& go);

    // Routines and delayed calls.
    RoutineHandle StartRoutine(Component& host, Routine routine);
    void StopRoutine(RoutineHandle h);
    void StopRoutines(const Component& host);
    bool RoutineRunning(RoutineHandle h) const;
    void AddInvoke(Component& host, std::string_view op, float delay);
    void CancelInvoke(const Component& host, std::string_view op);
    bool IsInvoking(const Component& host, std::string_view op) const;

    // Live components of the loaded scenes (enabled, on active objects), in enable order.
    template <class F>
    void ForEachLive(F&& f) {
        for (Component* c : _updateList)
            if (c) f(*c);
    }
    template <class T>
    T* FindFirstActive();
    template <class T>
    std::vector<T*> FindAllActive();
    // The first enabled component of a type on an active object of the loaded scenes, woken or
    // not: while a scene or a copied template wakes, the components further on in it already
    // stand there, their creation and enable steps still to come.
    template <class T>
    T* FindFirstActiveWokenOrNot();

    // Runs a step of a component, logging whatever escapes it with the object and component named.
    template <class F>
    void Guarded(Component& c, const char* step, F&& f);
    void ReportException(const Component* c, const char* step, std::exception_ptr e);

    std::uint64_t NextInstanceId() { return ++_nextInstanceId; }

  private:
    void AdvanceTime();
    void RunPendingStarts();
    void RunFixedSteps();
    void RunUpdates();
    void RunRoutines();
    bool RoutineReady(std::size_t index);
    void ResumeRoutine(std::size_t index);
    void RunInvokes();
    void RunDestroys();
    void RunSceneSwitch();
    void AwakenTree(GameObject& go);
    void CreateAndEnable(Component& c);
    void DisableComponent(Component& c, bool objectGoingInactive);
    void DestroyObjectNow(GameObject& go);
    void UnloadScene(Scene& scene);
    void SwitchTo(std::unique_ptr<Scene> scene);
    void BuildInto(Scene& scene, const SceneBuilder& builder);
    void AddToUpdateList(Component& c);
    void RemoveFromUpdateList(Component& c);
    void LiveComponentsOf(GameObject& root, std::vector<Component*>& out);

    EngineConfig _config;
    TimeState _time;
    InputState _input;
    std::vector<InputSource*> _inputSources;
    std::chrono::steady_clock::time_point _lastReal;
    bool _clockStarted = false;
    bool _displayHidden = false;
    bool _quit = false;

    std::map<std::string, SceneBuilder, std::less<>> _registry;
    std::unique_ptr<Scene> _active;
    std::unique_ptr<Scene> _persistent;
    std::string _pendingScene;
    bool _pendingSceneSet = false;
    std::vector<std::shared_ptr<AsyncLoad>> _asyncLoads;
    int _building = 0;
    // Depth of wake-ups in progress (a scene switched in, an object activated, a build ended).
    int _waking = 0;
    struct Waking {
        explicit Waking(int& depth) : _depth(depth) { ++_depth; }
        ~Waking() { --_depth; }
        Waking(const Waking&) = delete;
        Waking& operator=(const Waking&) = delete;
        int& _depth;
    };
    template <class T>
    static T* FindEnabledIn(GameObject& go);
    std::vector<Ref<Component>> _buildQueue;
    Scene* _buildingScene = nullptr;

    std::vector<Ref<Component>> _pendingStarts;
    std::vector<Component*> _updateList;
    bool _updateListDirty = false;
    // Live components by type, as of a count of enables and disables: lookups each frame (the
    // main camera, the bot's buttons) then cost no walk of every component.
    struct LiveOfType {
        std::uint64_t version = ~std::uint64_t{0};
        std::vector<void*> items;  // each a T* of the slot's type
    };
    template <class T>
    const std::vector<void*>& LiveOf();
    std::vector<LiveOfType> _liveByType;
    std::uint64_t _liveVersion = 0;
    std::vector<Ref<GameObject>> _destroyObjects;
    std::vector<Ref<Component>> _destroyComponents;

    struct RoutineSlot {
        std::uint64_t id;
        Routine::Handle handle;
        Component* host;
        Ref<Component> hostRef;
        bool stopped = false;
        bool running = false;
        std::uint64_t pass = 0;  // the last routine pass that resumed it
    };
    std::vector<RoutineSlot> _routines;
    std::uint64_t _nextRoutineId = 0;
    std::uint64_t _routinePass = 0;
    int _routinePassDepth = 0;

    struct Invocation {
        Ref<Component> host;
        std::string op;
        double at;
        std::uint64_t seq;
    };
    std::vector<Invocation> _invokes;
    std::uint64_t _invokeSeq = 0;

    std::vector<std::unique_ptr<EngineSystem>> _systems;
    std::unordered_map<std::type_index, std::size_t> _systemIndex;
    std::uint64_t _nextInstanceId = 0;
    Engine* _previous = nullptr;
};

template <class F>
void Engine::Guarded(Component& c, const char* step, F&& f) {
    try {
        f();
    } catch (...) {
        ReportException(&c, step, std::current_exception());
    }
}

template <class T>
const std::vector<void*>& Engine::LiveOf() {
    const std::size_t slot = detail::LiveTypeSlot<T>();
    if (slot >= _liveByType.size()) _liveByType.resize(slot + 1);
    LiveOfType& entry = _liveByType[slot];
    if (entry.version != _liveVersion) {
        entry.items.clear();
        for (Component* c : _updateList)
            if (c)
                if (auto* t = dynamic_cast<T*>(c)) entry.items.push_back(t);
        entry.version = _liveVersion;
    }
    return entry.items;
}

template <class T>
T* Engine::FindFirstActive() {
    const auto& live = LiveOf<T>();
    return live.empty() ? nullptr : static_cast<T*>(live.front());
}

template <class T>
T* Engine::FindEnabledIn(GameObject& go) {
    if (!go.ActiveSelf()) return nullptr;
    for (const auto& c : go.Components())
        if (c->_enabled && !c->_destroyQueued)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    for (const auto& child : go.Children())
        if (T* t = FindEnabledIn<T>(*child)) return t;
    return nullptr;
}

template <class T>
T* Engine::FindFirstActiveWokenOrNot() {
    if (T* live = FindFirstActive<T>()) return live;
    // Outside a wake-up or a build every enabled component on an active object is live already.
    if (_waking == 0 && _building == 0) return nullptr;
    for (Scene* scene : {_persistent.get(), _active.get()}) {
        if (!scene || !scene->Loaded()) continue;
        for (const auto& root : scene->Roots())
            if (T* t = FindEnabledIn<T>(*root)) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> Engine::FindAllActive() {
    const auto& live = LiveOf<T>();
    std::vector<T*> out;
    out.reserve(live.size());
    for (void* p : live) out.push_back(static_cast<T*>(p));
    return out;
}

template <class T>
T* FindFirstActive() {
    return Engine::Current().FindFirstActive<T>();
}
template <class T>
std::vector<T*> FindAllActive() {
    return Engine::Current().FindAllActive<T>();
}

}  // namespace engine
