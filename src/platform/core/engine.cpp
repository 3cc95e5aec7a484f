#include "platform/core/engine.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <thread>

#include "platform/core/log.h"
#include "platform/core/screen.h"
#include "platform/core/trace.h"

namespace engine {

namespace {
Engine* g_current = nullptr;
std::atomic<std::size_t> g_liveTypeSlots{0};
}

namespace detail {
double ScaledTimeNow() { return Engine::Current().TimeData().time; }
double UnscaledTimeNow() { return Engine::Current().TimeData().unscaledTime; }
std::uint64_t FrameNow() { return Engine::Current().TimeData().frameCount; }
std::size_t NextLiveTypeSlot() { return g_liveTypeSlots++; }
}  // namespace detail

Engine::Engine(EngineConfig config) : _config(config), _previous(g_current) {
    g_current = this;
    _active = std::make_unique<Scene>("");
    _active->_loaded = true;
    _persistent = std::make_unique<Scene>("Persistent");
    _persistent->_loaded = true;
    Screen::SetSize(config.screenWidth, config.screenHeight);
}

Engine::~Engine() {
    g_current = this;
    UnloadScene(*_active);
    UnloadScene(*_persistent);
    for (auto& slot : _routines)
        if (slot.handle) slot.handle.destroy();
    _routines.clear();
    _invokes.clear();
    _pendingStarts.clear();
    _destroyObjects.clear();
    _destroyComponents.clear();
    _buildQueue.clear();
    // A held load may outlive the engine; its staged objects must not.
    for (auto& load : _asyncLoads) load->_staged.reset();
    _asyncLoads.clear();
    while (!_systems.empty()) _systems.pop_back();
    _active.reset();
    _persistent.reset();
    g_current = _previous;
}

Engine& Engine::Current() {
    if (!g_current) throw std::logic_error("No engine is running");
    return *g_current;
}
bool Engine::HasCurrent() { return g_current != nullptr; }

// ---------------------------------------------------------------------------------------------
// Frame loop

void Engine::Step() {
    AdvanceTime();                                   // 1. time

    for (InputSource* src : _inputSources)           // 2. input
        src->Poll(_input, _time.frameCount);
    _input.BeginFrame();
    for (std::size_t i = 0; i < _systems.size(); ++i) _systems[i]->OnInput();

    RunPendingStarts();                              // 3. start
    RunFixedSteps();                                 // 4. physics
    RunUpdates();                                    // 5. update
    RunRoutines();                                   // 6. routines and delayed calls
    RunInvokes();
    for (std::size_t i = 0; i < _systems.size(); ++i) _systems[i]->OnLateFrame();  // 7. tweens
    RunDestroys();                                   // 8. cleanup
    RunSceneSwitch();
    for (std::size_t i = 0; i < _systems.size(); ++i) _systems[i]->OnRender();     // 9. render
}

void Engine::Run(double seconds) {
    _quit = false;
    const double start = _time.unscaledTime;
    while (!_quit) {
        Step();
        if (seconds > 0 && _time.unscaledTime - start >= seconds - 1e-9) break;
    }
}

void Engine::AdvanceTime() {
    float dt;
    if (_config.clock == ClockKind::Virtual) {
        dt = _config.virtualFrameTime;
    } else {
        auto now = std::chrono::steady_clock::now();
        if (_clockStarted && _time.targetFrameRate > 0) {
            const auto frame = std::chrono::duration<double>(1.0 / _time.targetFrameRate);
            const auto due = _lastReal + std::chrono::duration_cast<std::chrono::steady_clock::duration>(frame);
            if (now < due) {
                std::this_thread::sleep_until(due);
                now = std::chrono::steady_clock::now();
            }
        }
        dt = _clockStarted ? std::chrono::duration<float>(now - _lastReal).count() : 1.0f / 60.0f;
        _lastReal = now;
        _clockStarted = true;
    }
    dt = std::min(dt, _time.maximumDeltaTime);
    ++_time.frameCount;
    _time.unscaledDeltaTime = dt;
    _time.unscaledTime += dt;
    _time.deltaTime = dt * _time.timeScale;
    _time.time += _time.deltaTime;
}

void Engine::RunPendingStarts() {
    while (!_pendingStarts.empty()) {
        auto batch = std::move(_pendingStarts);
        _pendingStarts.clear();
        for (auto& ref : batch) {
            Component* c = ref.Get();
            if (!c) continue;
            c->_startQueued = false;
            if (!c->_live || c->_started) continue;  // re-queued when it is enabled again
            c->_started = true;
            Guarded(*c, "start", [c] { c->OnStart(); });
        }
    }
}

void Engine::RunFixedSteps() {
    const float step = _time.fixedDeltaTime;
    if (step <= 0) return;
    _time.fixedAccumulator += _time.deltaTime;
    // Tolerance so that accumulated float frame times do not drop a step now and then.
    while (_time.fixedAccumulator >= step - 1e-6) {
        _time.fixedAccumulator -= step;
        _time.inFixedStep = true;
        for (std::size_t i = 0; i < _updateList.size(); ++i) {
            Component* c = _updateList[i];
            if (c && c->_started && c->_receivesFixedUpdate) Guarded(*c, "fixed update", [c] { c->OnFixedUpdate(); });
        }
        for (std::size_t i = 0; i < _systems.size(); ++i) _systems[i]->OnFixedStep(step);
        _time.inFixedStep = false;
    }
}

void Engine::RunUpdates() {
    if (_updateListDirty) {
        std::erase(_updateList, nullptr);
        for (std::size_t i = 0; i < _updateList.size(); ++i) _updateList[i]->_updateSlot = static_cast<int>(i);
        _updateListDirty = false;
    }
    for (std::size_t i = 0; i < _updateList.size(); ++i) {
        Component* c = _updateList[i];
        if (c && c->_started) Guarded(*c, "update", [c] { c->OnUpdate(); });
    }
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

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
        for (auto it = g->_children.rbegin(); it != g->_children.rend(); ++it) stack.push_back(it->get());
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

void Engine::ReportException(const Component* c, const char* step, std::exception_ptr e) {
    std::string what = "unknown exception";
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        what = ex.what();
    } catch (...) {
    }
    if (c)
        Log::Error("{} (in the {} step of {} on \"{}\")", what, step, c->TypeName(), c->GetGameObject().Name);
    else
        Log::Error("{} (in {})", what, step);
}

// ---------------------------------------------------------------------------------------------
// Scenes

void Engine::RegisterScene(std::string name, SceneBuilder builder) { _registry[std::move(name)] = std::move(builder); }

bool Engine::SceneExists(std::string_view name) const { return _registry.find(name) != _registry.end(); }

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
            ReportException(nullptr, ("building scene " + _pendingScene).c_str(), std::current_exception());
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
                ReportException(nullptr, ("building scene " + load->_sceneName).c_str(), std::current_exception());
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

// ---------------------------------------------------------------------------------------------
// Routines

RoutineHandle Engine::StartRoutine(Component& host, Routine routine) {
    auto handle = routine.Release();
    if (!handle) return {};
    if (!host.GetGameObject().ActiveInHierarchy()) {
        Log::Error("Routine couldn't be started because \"{}\" is inactive", host.GetGameObject().Name);
        handle.destroy();
        return {};
    }
    const std::uint64_t id = ++_nextRoutineId;
    _routines.push_back({id, handle, &host, Ref<Component>(host)});
    // Run eagerly up to the first wait.
    auto find = [this, id]() -> RoutineSlot* {
        for (auto& s : _routines)
            if (s.id == id) return &s;
        return nullptr;
    };
    find()->running = true;
    handle.resume();
    RoutineSlot* slot = find();
    slot->running = false;
    if (handle.promise().error) {
        ReportException(slot->hostRef.Get(), "routine", handle.promise().error);
        handle.promise().error = nullptr;
        slot->stopped = true;
    }
    if (handle.done() || slot->stopped) {
        // Finished within the start call; the slot is reclaimed in the next routine pass unless
        // we are outside any pass, in which case we reclaim it now.
        slot->stopped = true;
        if (_routinePassDepth == 0) {
            handle.destroy();
            std::erase_if(_routines, [id](auto& s) { return s.id == id; });
        }
        return {id};
    }
    return {id};
}

void Engine::StopRoutine(RoutineHandle h) {
    for (auto& s : _routines)
        if (s.id == h.Id) s.stopped = true;
}

void Engine::StopRoutines(const Component& host) {
    for (auto& s : _routines)
        if (s.host == &host) s.stopped = true;
}

bool Engine::RoutineRunning(RoutineHandle h) const {
    for (auto& s : _routines)
        if (s.id == h.Id) return !s.stopped && !s.handle.done();
    return false;
}

void Engine::RunRoutines() {
    ++_routinePassDepth;
    ++_routinePass;
    // Routines started during the pass wait for the next one.
    const std::size_t count = _routines.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineSlot& slot = _routines[i];
        if (slot.stopped || slot.running || slot.pass == _routinePass) continue;
        if (!slot.hostRef) {
            slot.stopped = true;
            continue;
        }
        if (RoutineReady(i)) ResumeRoutine(i);
    }
    --_routinePassDepth;
    if (_routinePassDepth == 0) {
        for (auto& s : _routines)
            if (s.stopped && !s.running) {
                s.handle.destroy();
                s.handle = {};
            }
        std::erase_if(_routines, [](auto& s) { return !s.handle; });
    }
}

bool Engine::RoutineReady(std::size_t index) {
    auto& p = _routines[index].handle.promise();
    switch (p.wait) {
        case WaitKind::None: return true;
        case WaitKind::ScaledTime: return _time.time >= p.wakeAt - 1e-9;
        case WaitKind::RealTime: return _time.unscaledTime >= p.wakeAt - 1e-9;
        case WaitKind::Frame: return _time.frameCount >= p.wakeFrame;
        case WaitKind::Condition: {
            Ref<Component> host = _routines[index].hostRef;
            try {
                return (*p.condition)();
            } catch (...) {
                // The condition may have started routines: the slot is looked up again.
                ReportException(host.Get(), "routine wait condition", std::current_exception());
                _routines[index].stopped = true;
                return false;
            }
        }
        case WaitKind::Routine: return !RoutineRunning(RoutineHandle{p.awaited});
    }
    return false;
}

void Engine::ResumeRoutine(std::size_t index) {
    RoutineSlot* slot = &_routines[index];
    const auto handle = slot->handle;
    const std::uint64_t id = slot->id;
    auto& p = handle.promise();
    p.wait = WaitKind::None;
    slot->running = true;
    slot->pass = _routinePass;
    handle.resume();
    slot = &_routines[index];  // the vector may have grown
    slot->running = false;
    if (p.error) {
        // Reported through the reference: the step may have destroyed the host.
        ReportException(slot->hostRef.Get(), "routine", p.error);
        p.error = nullptr;
        slot->stopped = true;
    }
    if (!handle.done()) return;
    slot->stopped = true;
    // Routines waiting for this one go on in the same pass, as if the wait had been a call.
    for (std::size_t k = 0; k < _routines.size(); ++k) {
        RoutineSlot& s = _routines[k];
        if (s.stopped || s.running || s.pass == _routinePass || !s.hostRef) continue;
        const auto& sp = s.handle.promise();
        if (sp.wait == WaitKind::Routine && sp.awaited == id) ResumeRoutine(k);
    }
}

// ---------------------------------------------------------------------------------------------
// Delayed calls

void Engine::AddInvoke(Component& host, std::string_view op, float delay) {
    _invokes.push_back({Ref<Component>(host), std::string(op), _time.time + std::max(0.0f, delay), ++_invokeSeq});
}

void Engine::CancelInvoke(const Component& host, std::string_view op) {
    std::erase_if(_invokes, [&](const Invocation& inv) {
        return inv.host.Identity() == &host && (op.empty() || inv.op == op);
    });
}

bool Engine::IsInvoking(const Component& host, std::string_view op) const {
    for (auto& inv : _invokes)
        if (inv.host.Identity() == &host && inv.host && (op.empty() || inv.op == op)) return true;
    return false;
}

void Engine::RunInvokes() {
    if (_invokes.empty()) return;
    std::vector<Invocation> due;
    for (auto& inv : _invokes)
        if (inv.at <= _time.time + 1e-9) due.push_back(inv);
    if (due.empty()) return;
    std::erase_if(_invokes, [this](const Invocation& inv) { return inv.at <= _time.time + 1e-9; });
    std::sort(due.begin(), due.end(), [](auto& a, auto& b) { return a.at != b.at ? a.at < b.at : a.seq < b.seq; });
    for (auto& inv : due) {
        Component* c = inv.host.Get();
        if (!c) continue;
        Guarded(*c, "delayed call", [c, &inv] { c->CallOperation(inv.op); });
    }
}

void Engine::RemoveInputSource(InputSource* source) { std::erase(_inputSources, source); }

}  // namespace engine
