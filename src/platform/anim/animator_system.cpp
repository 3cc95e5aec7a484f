/*
 * Calls Advance on the registered animators once per late frame. Each animator's _system pointer
 * mirrors its membership, which prevents double entries and lets either side be destroyed first.
 */
#include "platform/anim/animator_system.h"

#include <algorithm>

#include "platform/anim/animator.h"

namespace engine {

AnimatorSystem::~AnimatorSystem() {
    for (Animator* a : _animators)
        if (a) a->_system = nullptr;
}

void AnimatorSystem::Register(Animator* a) {
    if (a->_system == this) return;
    a->_system = this;
    _animators.push_back(a);
}

void AnimatorSystem::Unregister(Animator* a) {
    if (a->_system != this) return;
    a->_system = nullptr;
    auto it = std::find(_animators.begin(), _animators.end(), a);
    if (it == _animators.end()) return;
    // Erasing during the pass would shift later entries under the running index and skip one, so
    // the slot is only emptied.
    if (_advancing) {
        *it = nullptr;  // compacted after the pass
        _dirty = true;
    } else {
        _animators.erase(it);
    }
}

void AnimatorSystem::OnLateFrame() {
    const float dt = Engine::Current().TimeData().deltaTime;
    _advancing = true;
    // Indexed: an animator may enable another one while it advances.
    for (std::size_t i = 0; i < _animators.size(); ++i)
        if (Animator* a = _animators[i]) a->Advance(dt);
    _advancing = false;
    if (_dirty) {
        std::erase(_animators, nullptr);
        _dirty = false;
    }
}

}  // namespace engine
