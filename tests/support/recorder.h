#pragma once
// A component that writes "<label>.<step>" into a journal for each lifecycle step it runs
// ("create", "enable", "start", "update", "fixed", "disable", "destroy"). Per-frame and fixed steps
// are written only when asked for, since they would drown the rest. Each step can run a hook after
// its line is written, to make the component act (throw, spawn, deactivate, ...) at that point.

#include <functional>
#include <string>

#include "platform/core/component.h"
#include "support/journal.h"

namespace mztest {

class Recorder : public engine::Component {
  public:
    using Hook = std::function<void(Recorder&)>;

    Recorder(Journal& journal, std::string label);

    bool recordUpdates = false;
    bool recordFixedUpdates = false;
    Hook onCreate, onEnable, onStart, onUpdate, onFixedUpdate, onDisable, onDestroy;

    const std::string& Label() const { return _label; }
    int Updates() const { return _updates; }
    int FixedUpdates() const { return _fixedUpdates; }
    // Fixed steps reach only components that ask for them.
    void ReceiveFixedUpdates(bool on) { _receivesFixedUpdate = on; }
    // Names an operation for delayed calls.
    void Bind(std::string name, std::function<void()> fn) {
        BindOperation(std::move(name), std::move(fn));
    }
    // Writes "<label>.<what>" (for routines and operations of the test).
    void Note(const std::string& what) { _journal->Add(_label + "." + what); }

  protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnFixedUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void Step(const char* step, const Hook& hook, bool record = true);

    Journal* _journal;
    std::string _label;
    int _updates = 0;
    int _fixedUpdates = 0;
};

}  // namespace mztest
