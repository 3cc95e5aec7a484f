// Delayed calls: operations of components called by name once a delay of scaled time is over.

#include <algorithm>

#include "platform/core/engine.h"

namespace engine {

void Engine::AddInvoke(Component& host, std::string_view op, float delay) {
    _invokes.push_back(
        {Ref<Component>(host), std::string(op), _time.time + std::max(0.0f, delay), ++_invokeSeq});
}

// An empty op matches every pending call of this host.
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
    std::sort(due.begin(), due.end(),
              [](auto& a, auto& b) { return a.at != b.at ? a.at < b.at : a.seq < b.seq; });
    for (auto& inv : due) {
        Component* c = inv.host.Get();
        if (!c) continue;
        Guarded(*c, "delayed call", [c, &inv] { c->CallOperation(inv.op); });
    }
}

}  // namespace engine
