// Routines: resumable steps hosted by components, resumed once a pass when their wait is over.

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace engine {

RoutineHandle Engine::StartRoutine(Component& host, Routine routine) {
    auto handle = routine.Release();
    if (!handle) return {};
    if (!host.GetGameObject().ActiveInHierarchy()) {
        Log::Error("Routine couldn't be started because \"{}\" is inactive",
                   host.GetGameObject().Name);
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
        case WaitKind::None:
            return true;
        case WaitKind::ScaledTime:
            return _time.time >= p.wakeAt - 1e-9;
        case WaitKind::RealTime:
            return _time.unscaledTime >= p.wakeAt - 1e-9;
        case WaitKind::Frame:
            return _time.frameCount >= p.wakeFrame;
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
        case WaitKind::Routine:
            return !RoutineRunning(RoutineHandle{p.awaited});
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

}  // namespace engine
