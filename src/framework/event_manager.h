#pragma once
// The event bus: a process-wide registry of listeners by exact payload type. Publishing delivers a
// copy of the payload synchronously, inside the publisher's call, newest subscriber first.
//
// Every payload type has its own channel, a per-type static object; the channel's address is the
// payload type's identity, so "looking the type up" costs nothing at run time and distinct generic
// arguments are distinct channels. A channel has an entry in the registry while it has at least one
// listener. Lists hold non-owning pointers: a listener unsubscribes before it is destroyed.
//
// Changes during a delivery. The walk goes from the newest slot down to the oldest over the live
// list and never moves an element while any delivery of that type is running:
//  - a listener removed during a delivery leaves an empty slot that is skipped; the slots are
//    compacted when the outermost delivery of that type ends (also when a listener throws);
//  - a listener added during a delivery goes to the end, behind the walk, and hears later payloads
//    only (a nested publish of the same type made after it subscribed does reach it);
//  - so nothing is read past the end, no removed listener is called, and every listener still
//    subscribed is called at most once per publish, whatever the handlers add or remove.

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "framework/event_listener_interface.h"
#include "framework/event_trace.h"
#include "platform/core/trace.h"

namespace Mazlo::Tools::Events {

namespace detail {

struct MzEventChannel {
    // Subscription order, oldest first. Null: removed while a delivery was running.
    std::vector<IMzEventListenerBase*> slots;
    std::uint32_t live = 0;   // non-null slots
    std::uint32_t depth = 0;  // deliveries of this type running (nested publishing)
    bool holes = false;

    void Compact();
};

template <class T>
constinit inline MzEventChannel eventChannel{};

}  // namespace detail

// Identity of a payload type on the bus.
using MzEventType = const detail::MzEventChannel*;

template <class T>
constexpr MzEventType MzEventTypeOf() {
    return &detail::eventChannel<std::remove_cvref_t<T>>;
}

class MzEventManager {
  public:
    MzEventManager() = delete;

    // Subscribes `listener` for T; a second subscription of the same object is ignored.
    template <class T>
    static void AddListener(IMzEventListener<T>* listener) {
        if (!listener) return;
        detail::MzEventChannel& ch = detail::eventChannel<T>;
        IMzEventListenerBase* base = listener;
        for (IMzEventListenerBase* slot : ch.slots)
            if (slot == base) return;
        ch.slots.push_back(base);
        ++ch.live;
    }

    // Unsubscribes `listener` for T (the newest matching slot); nothing when it is not subscribed.
    template <class T>
    static void RemoveListener(IMzEventListener<T>* listener) {
        if (!listener) return;
        RemoveSlot(detail::eventChannel<T>, listener);
    }

    // True when `type` has an entry whose list holds `receiver` (the same object, compared by its
    // complete object, so any of its listener interfaces or the object itself may be passed).
    template <class L>
    static bool SubscriptionExists(MzEventType type, const L* receiver) {
        static_assert(std::is_polymorphic_v<L>, "a listener is a polymorphic object");
        return receiver && HoldsObject(type, dynamic_cast<const void*>(receiver));
    }
    template <class T, class L>
    static bool SubscriptionExists(const L* receiver) {
        return SubscriptionExists(MzEventTypeOf<T>(), receiver);
    }

    // Whether the registry has an entry for `type`, and how many listeners it holds.
    static bool HasEntry(MzEventType type) { return type && type->live > 0; }
    static std::size_t ListenerCount(MzEventType type) { return type ? type->live : 0; }

    // Delivers a copy of `e` to every listener subscribed for T, newest first. A listener's
    // exception ends the delivery and reaches the caller; older listeners miss that payload.
    template <class T>
    static void TriggerEvent(T e) {
        if (engine::Trace::Enabled()) [[unlikely]]
            detail::TracePublish(e);
        detail::MzEventChannel& ch = detail::eventChannel<T>;
        std::size_t i = ch.slots.size();
        if (i == 0) return;
        DeliveryScope scope(ch);
        while (i-- > 0) {
            // Re-read the list each time: a handler may have appended (and reallocated) it.
            IMzEventListenerBase* slot = ch.slots[i];
            if (slot) static_cast<IMzEventListener<T>*>(slot)->OnMzEvent(e);
        }
    }

  private:
    struct DeliveryScope {
        explicit DeliveryScope(detail::MzEventChannel& c) : ch(c) { ++ch.depth; }
        ~DeliveryScope() {
            if (--ch.depth == 0 && ch.holes) ch.Compact();
        }
        DeliveryScope(const DeliveryScope&) = delete;
        DeliveryScope& operator=(const DeliveryScope&) = delete;
        detail::MzEventChannel& ch;
    };

    static void RemoveSlot(detail::MzEventChannel& ch, const IMzEventListenerBase* listener);
    static bool HoldsObject(MzEventType type, const void* object);
};

}  // namespace Mazlo::Tools::Events
