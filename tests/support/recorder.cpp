/*
 * Turns each lifecycle callback of the component into a journal line and an optional hook call,
 * both made in one shared step function.
 */
#include "support/recorder.h"

namespace mztest {

Recorder::Recorder(Journal& journal, std::string label)
    : _journal(&journal), _label(std::move(label)) {}

// `record` mutes the line only; the hook runs either way.
void Recorder::Step(const char* step, const Hook& hook, bool record) {
    if (record) _journal->Add(_label + "." + step);
    if (hook) hook(*this);
}

void Recorder::OnCreate() {
    Step("create", onCreate);
}
void Recorder::OnEnable() {
    Step("enable", onEnable);
}
void Recorder::OnStart() {
    Step("start", onStart);
}
void Recorder::OnUpdate() {
    // Counted before the hook and whatever `recordUpdates` says, so a hook in the first update
    // already reads 1.
    ++_updates;
    Step("update", onUpdate, recordUpdates);
}
void Recorder::OnFixedUpdate() {
    ++_fixedUpdates;
    Step("fixed", onFixedUpdate, recordFixedUpdates);
}
void Recorder::OnDisable() {
    Step("disable", onDisable);
}
void Recorder::OnDestroy() {
    Step("destroy", onDestroy);
}

}  // namespace mztest
