/*
 * Construction subscribes the log to the static event manager and destruction unsubscribes it. In
 * between, a delivery appends to two vectors in step, so index i in events and in times describes
 * the same event.
 */
#pragma once
// Records every payload of one type published while it lives, with the game time of each.

#include <vector>

#include "framework/event_manager.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"

namespace mztest {

template <class T>
class EventLog : public Mazlo::Tools::Events::IMzEventListener<T> {
  public:
    EventLog() { Mazlo::Tools::Events::MzEventManager::AddListener<T>(this); }
    ~EventLog() override { Mazlo::Tools::Events::MzEventManager::RemoveListener<T>(this); }
    // The manager is handed this object's address; a copy would never be registered, yet its
    // destructor would still unregister.
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    void OnMzEvent(T e) override {
        events.push_back(e);
        // Without a current engine the time is stored as 0.0, which keeps both vectors equally
        // long.
        times.push_back(engine::Engine::HasCurrent() ? engine::Time::TimeSinceStart() : 0.0);
    }
    std::size_t Count() const { return events.size(); }
    // Needs at least one event: back() on an empty vector is undefined, so tests check Count
    // first.
    const T& Last() const { return events.back(); }
    void Clear() {
        events.clear();
        times.clear();
    }

    std::vector<T> events;
    std::vector<double> times;
};

}  // namespace mztest
