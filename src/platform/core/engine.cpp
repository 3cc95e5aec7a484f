#include "platform/core/engine.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <utility>

#include "platform/core/log.h"
#include "platform/core/screen.h"
#include "platform/core/trace.h"

namespace engine {

namespace {
Engine* g_current = nullptr;
std::atomic<std::size_t> g_liveTypeSlots{0};
}  // namespace

namespace detail {
double ScaledTimeNow() {
    return Engine::Current().TimeData().time;
}
double UnscaledTimeNow() {
    return Engine::Current().TimeData().unscaledTime;
}
std::uint64_t FrameNow() {
    return Engine::Current().TimeData().frameCount;
}
std::size_t NextLiveTypeSlot() {
    return g_liveTypeSlots++;
}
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
    // Code called during teardown may reach the engine through Current, so it has to be this one.
    g_current = this;
    // Scenes go before the systems, so components being disabled can still find them, as a camera
    // does to leave the live list.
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
bool Engine::HasCurrent() {
    return g_current != nullptr;
}

// ---------------------------------------------------------------------------------------------
// Frame loop

void Engine::Step() {
    AdvanceTime();  // 1. time

    for (InputSource* src : _inputSources)  // 2. input
        src->Poll(_input, _time.frameCount);
    _input.BeginFrame();
    for (std::size_t i = 0; i < _systems.size(); ++i) _systems[i]->OnInput();

    RunPendingStarts();  // 3. start
    RunFixedSteps();     // 4. physics
    RunUpdates();        // 5. update
    // 5b. navigation: after the updates that set destinations, before routines and animators read
    // the agents' moves.
    for (std::size_t i = 0; i < _systems.size(); ++i) _systems[i]->OnAfterUpdate();
    RunRoutines();  // 6. routines and delayed calls
    RunInvokes();
    for (std::size_t i = 0; i < _systems.size(); ++i) _systems[i]->OnLateFrame();  // 7. tweens
    RunDestroys();                                                                 // 8. cleanup
    RunSceneSwitch();
    for (std::size_t i = 0; i < _systems.size(); ++i) _systems[i]->OnRender();  // 9. render
}

void Engine::AdvanceTime() {
    float dt;
    if (_config.clock == ClockKind::Virtual) {
        dt = _config.virtualFrameTime;
    } else {
        FrameClock& clock = _config.realClock ? *_config.realClock : FrameClock::Steady();
        auto now = clock.Now();
        if (_clockStarted) {
            // The game's target, never faster than the display shows frames; hidden, a long wait
            // that input cuts short.
            const auto due = NextFrameDue(
                _lastReal, FrameRateCap(_time.targetFrameRate, _time.displayRefreshRate),
                _displayHidden);
            if (now < due) {
                bool waited = false;
                if (_displayHidden) {
                    const double seconds = std::chrono::duration<double>(due - now).count();
                    for (InputSource* src : _inputSources)
                        if ((waited = src->WaitForInput(seconds))) break;
                }
                if (!waited) clock.SleepUntil(due);
                now = clock.Now();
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
        // Taken out as a batch because a start step may queue more; those run in the next round of
        // this loop, still within this frame.
        auto batch = std::move(_pendingStarts);
        _pendingStarts.clear();
        for (auto& ref : batch) {
            Component* c = ref.Get();
            if (!c) continue;
            c->_startQueued = false;
            if (!c->_live || c->_started) continue;  // re-queued when it is enabled again
            // Set before the call, so a start step that throws is not run again.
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
            if (c && c->_started && c->_receivesFixedUpdate)
                Guarded(*c, "fixed update", [c] { c->OnFixedUpdate(); });
        }
        for (std::size_t i = 0; i < _systems.size(); ++i) _systems[i]->OnFixedStep(step);
        _time.inFixedStep = false;
    }
}

void Engine::RunUpdates() {
    if (_updateListDirty) {
        std::erase(_updateList, nullptr);
        for (std::size_t i = 0; i < _updateList.size(); ++i)
            _updateList[i]->_updateSlot = static_cast<int>(i);
        _updateListDirty = false;
    }
    for (std::size_t i = 0; i < _updateList.size(); ++i) {
        Component* c = _updateList[i];
        if (c && c->_started && !c->_noFrameUpdate) Guarded(*c, "update", [c] { c->OnUpdate(); });
    }
}

void Engine::RemoveInputSource(InputSource* source) {
    std::erase(_inputSources, source);
}

void Engine::ReportException(const Component* c, const char* step, std::exception_ptr e) {
    std::string what = "unknown exception";
    try {
        std::rethrow_exception(std::move(e));
    } catch (const std::exception& ex) {
        what = ex.what();
    } catch (...) {
    }
    if (c)
        Log::Error("{} (in the {} step of {} on \"{}\")", what, step, c->TypeName(),
                   c->GetGameObject().Name);
    else
        Log::Error("{} (in {})", what, step);
}

}  // namespace engine
