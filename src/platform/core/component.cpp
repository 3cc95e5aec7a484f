#include "platform/core/component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace engine {

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    // Set before the engine is told, so it sees the new value; with no object or engine yet, only
    // the flag changes.
    _enabled = enabled;
    if (_gameObject && Engine::HasCurrent()) Engine::Current().ComponentEnabledChanged(*this);
}

bool Component::IsActiveAndEnabled() const {
    return _live;
}

std::string Component::TypeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(mangled);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return Engine::Current().StartRoutine(*this, std::move(routine));
}
void Component::StopRoutine(RoutineHandle handle) {
    Engine::Current().StopRoutine(handle);
}
void Component::StopAllRoutines() {
    Engine::Current().StopRoutines(*this);
}

void Component::Invoke(std::string_view operation, float delaySeconds) {
    if (!HasOperation(operation)) {
        Log::Error("Cannot invoke \"{}\": {} has no operation of that name", operation, TypeName());
        return;
    }
    Engine::Current().AddInvoke(*this, operation, delaySeconds);
}
void Component::CancelInvoke(std::string_view operation) {
    Engine::Current().CancelInvoke(*this, operation);
}
void Component::CancelInvoke() {
    Engine::Current().CancelInvoke(*this, {});
}
bool Component::IsInvoking(std::string_view operation) const {
    return Engine::Current().IsInvoking(*this, operation);
}

bool Component::HasOperation(std::string_view operation) const {
    for (auto& [name, fn] : _operations)
        if (name == operation) return true;
    return false;
}

bool Component::CallOperation(std::string_view operation) {
    for (auto& [name, fn] : _operations) {
        if (name == operation) {
            auto call = fn;  // the operation may rebind the table
            call();
            return true;
        }
    }
    Log::Error("{} has no operation named \"{}\"", TypeName(), operation);
    return false;
}

// Binding a name again replaces its function in place, so lookups never meet a duplicate.
void Component::BindOperation(std::string name, std::function<void()> fn) {
    for (auto& [n, f] : _operations) {
        if (n == name) {
            f = std::move(fn);
            return;
        }
    }
    _operations.emplace_back(std::move(name), std::move(fn));
}

}  // namespace engine
