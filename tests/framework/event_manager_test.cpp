#include "framework/event_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "framework/register_event.h"

using namespace Mazlo::Tools::Events;

namespace {

// Every test publishes its own payload types, so channels never leak between tests.
template <int N>
struct Ping {
    int value = 0;
};
template <class T>
struct Box {
    T value{};
};

using Calls = std::vector<std::string>;

// Logs its name before running onEvent, so a nested publish appears in the log after the listener
// that caused it. The log is borrowed by pointer and must outlive the listener.
template <class P>
struct Listener : IMzEventListener<P> {
    Listener(std::string n, Calls& c) : name(std::move(n)), calls(&c) {}
    void OnMzEvent(P e) override {
        calls->push_back(name);
        if (onEvent) onEvent(e);
    }
    std::string name;
    Calls* calls;
    std::function<void(P&)> onEvent;
};

}  // namespace

TEST(EventManager, DeliversNewestFirstToEveryListenerOfExactlyThatType) {
    using P = Ping<1>;
    Calls calls;
    Listener<P> a("A", calls), b("B", calls), c("C", calls);
    Listener<Ping<2>> other("other", calls);
    MzEventStartListening<P>(&a);
    MzEventStartListening<P>(&b);
    MzEventStartListening<P>(&c);
    MzEventStartListening<Ping<2>>(&other);

    MzEventManager::TriggerEvent(P{});
    EXPECT_EQ(calls, (Calls{"C", "B", "A"}));
    EXPECT_EQ(MzEventManager::ListenerCount(MzEventTypeOf<P>()), 3u);

    for (auto* l : {&a, &b, &c}) MzEventStopListening<P>(l);
    MzEventStopListening<Ping<2>>(&other);
}

TEST(EventManager, DuplicateSubscriptionIsIgnoredAndTheLastRemovalDropsTheEntry) {
    using P = Ping<3>;
    Calls calls;
    Listener<P> a("A", calls);
    const MzEventType type = MzEventTypeOf<P>();
    EXPECT_FALSE(MzEventManager::HasEntry(type));

    MzEventManager::AddListener<P>(&a);
    MzEventManager::AddListener<P>(&a);
    MzEventManager::TriggerEvent(P{});
    EXPECT_EQ(calls, (Calls{"A"}));
    EXPECT_TRUE(MzEventManager::SubscriptionExists(type, &a));

    // One removal is enough although the listener was added twice, and with the list empty the
    // whole entry goes.
    MzEventManager::RemoveListener<P>(&a);
    EXPECT_FALSE(MzEventManager::HasEntry(type));
    EXPECT_FALSE(MzEventManager::SubscriptionExists(type, &a));
    MzEventManager::RemoveListener<P>(&a);  // not subscribed: nothing happens
    MzEventManager::TriggerEvent(P{});      // nobody listens: nothing happens
    EXPECT_EQ(calls.size(), 1u);

    MzEventManager::AddListener<P>(&a);
    EXPECT_TRUE(MzEventManager::HasEntry(type));
    EXPECT_EQ(MzEventManager::ListenerCount(type), 1u);
    MzEventManager::RemoveListener<P>(&a);
}

TEST(EventManager, ListenerOfTwoTypesUnsubscribesOneAndKeepsTheOther) {
    using P = Ping<4>;
    using Q = Ping<5>;
    // One object with two interface bases, each with its own address, so the subscriptions are
    // held separately by payload type.
    struct Both : IMzEventListener<P>, IMzEventListener<Q> {
        int p = 0, q = 0;
        void OnMzEvent(P) override { ++p; }
        void OnMzEvent(Q) override { ++q; }
    } both;
    MzEventStartListening<P>(&both);
    MzEventStartListening<Q>(&both);
    EXPECT_TRUE((MzEventManager::SubscriptionExists<P>(&both)));
    // The explicit cast gives the same base pointer as the implicit conversion used below.
    EXPECT_TRUE((MzEventManager::SubscriptionExists<Q>(static_cast<IMzEventListener<Q>*>(&both))));

    MzEventStopListening<P>(&both);
    MzEventManager::TriggerEvent(P{});
    MzEventManager::TriggerEvent(Q{});
    EXPECT_EQ(both.p, 0);
    EXPECT_EQ(both.q, 1);
    EXPECT_FALSE((MzEventManager::SubscriptionExists<P>(&both)));
    EXPECT_TRUE((MzEventManager::SubscriptionExists<Q>(&both)));
    MzEventStopListening<Q>(&both);
}

TEST(EventManager, GenericArgumentsAreChannelsOfTheirOwn) {
    Calls calls;
    Listener<Box<int>> ints("int", calls);
    Listener<Box<float>> floats("float", calls);
    MzEventStartListening<Box<int>>(&ints);
    MzEventStartListening<Box<float>>(&floats);
    EXPECT_NE(MzEventTypeOf<Box<int>>(), MzEventTypeOf<Box<float>>());

    MzEventManager::TriggerEvent(Box<int>{});
    EXPECT_EQ(calls, (Calls{"int"}));
    MzEventStopListening<Box<int>>(&ints);
    MzEventStopListening<Box<float>>(&floats);
}

TEST(EventManager, EveryListenerGetsItsOwnCopyOfThePayload) {
    using P = Ping<6>;
    Calls calls;
    Listener<P> first("first", calls), second("second", calls);
    std::vector<int> seen;
    first.onEvent = [&](P& e) { seen.push_back(e.value); };
    // The newest listener runs first, so its 99 would show up in seen if the payload were shared;
    // first still reads 7.
    second.onEvent = [&](P& e) {
        seen.push_back(e.value);
        e.value = 99;
    };
    MzEventStartListening<P>(&first);
    MzEventStartListening<P>(&second);  // called first, changes its copy
    MzEventManager::TriggerEvent(P{7});
    EXPECT_EQ(seen, (std::vector<int>{7, 7}));
    MzEventStopListening<P>(&first);
    MzEventStopListening<P>(&second);
}

// Listeners A (oldest) to E (newest); C runs `action` when it hears the payload. Checked: who heard
// the payload, and who hears the next one.
struct ChangeDuringDelivery {
    const char* what;
    // Gets the listeners by index, 0 for A up to 5 for F, where F starts out unsubscribed.
    std::function<void(std::vector<Listener<Ping<7>>*>&)> action;
    Calls during;
    Calls next;
};

TEST(EventManager, ChangesDuringDeliveryNeverRepeatOrCallRemovedListeners) {
    using P = Ping<7>;
    auto stop = [](Listener<P>* l) { MzEventStopListening<P>(l); };
    auto start = [](Listener<P>* l) { MzEventStartListening<P>(l); };
    const std::vector<ChangeDuringDelivery> cases = {
        {"removes itself",
         [&](auto& l) { stop(l[2]); },
         {"E", "D", "C", "B", "A"},
         {"E", "D", "B", "A"}},
        {"removes one not yet called",
         [&](auto& l) { stop(l[1]); },
         {"E", "D", "C", "A"},
         {"E", "D", "C", "A"}},
        {"removes every older one",
         [&](auto& l) { stop(l[0]), stop(l[1]); },
         {"E", "D", "C"},
         {"E", "D", "C"}},
        {"removes ones already called",
         [&](auto& l) { stop(l[4]), stop(l[3]); },
         {"E", "D", "C", "B", "A"},
         {"C", "B", "A"}},
        {"removes everybody",
         [&](auto& l) {
             for (auto* x : l) stop(x);
         },
         {"E", "D", "C"},
         {}},
        {"removes and re-adds an older one",
         [&](auto& l) { stop(l[0]), start(l[0]); },
         {"E", "D", "C", "B"},
         {"A", "E", "D", "C", "B"}},
        {"re-adds one still subscribed",
         [&](auto& l) { start(l[1]); },
         {"E", "D", "C", "B", "A"},
         {"E", "D", "C", "B", "A"}},
        {"adds a newcomer",
         [&](auto& l) { start(l[5]); },
         {"E", "D", "C", "B", "A"},
         {"F", "E", "D", "C", "B", "A"}},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.what);
        Calls calls;
        std::vector<Listener<P>> owned;
        for (const char* n : {"A", "B", "C", "D", "E", "F"}) owned.emplace_back(n, calls);
        std::vector<Listener<P>*> l;
        l.reserve(owned.size());
        for (auto& o : owned) l.push_back(&o);
        for (int i = 0; i < 5; ++i) start(l[i]);
        bool once = true;
        l[2]->onEvent = [&](P&) {
            if (std::exchange(once, false)) tc.action(l);
        };

        MzEventManager::TriggerEvent(P{});
        EXPECT_EQ(calls, tc.during);
        calls.clear();
        MzEventManager::TriggerEvent(P{});
        EXPECT_EQ(calls, tc.next);
        EXPECT_EQ(MzEventManager::ListenerCount(MzEventTypeOf<P>()), tc.next.size());
        for (auto* x : l) stop(x);
        EXPECT_FALSE(MzEventManager::HasEntry(MzEventTypeOf<P>()));
    }
}

TEST(EventManager, NestedPublishingRunsToCompletionInsideTheOuterWalk) {
    using P = Ping<8>;
    using Q = Ping<9>;
    Calls calls;
    Listener<P> a("A", calls), b("B", calls), c("C", calls), late("late", calls);
    Listener<Q> q("Q", calls);
    MzEventStartListening<P>(&a);
    MzEventStartListening<P>(&b);
    MzEventStartListening<P>(&c);
    MzEventStartListening<Q>(&q);
    // B, on the outer payload: subscribes a newcomer, removes A, then publishes P again and Q.
    b.onEvent = [&](P& e) {
        // The inner payload carries 2 and stops here; without this check B would publish P again
        // from each nested call without end.
        if (e.value != 1) return;
        MzEventStartListening<P>(&late);
        MzEventStopListening<P>(&a);
        MzEventManager::TriggerEvent(P{2});
        MzEventManager::TriggerEvent(Q{});
    };
    MzEventManager::TriggerEvent(P{1});
    // Inner P reaches the newcomer (subscribed before it) but not the removed A; the outer walk
    // then ends without A and without calling anyone twice.
    EXPECT_EQ(calls, (Calls{"C", "B", "late", "C", "B", "Q"}));
    // B, C and the newcomer remain; A was removed in the callback, so stopping it again below
    // changes nothing.
    EXPECT_EQ(MzEventManager::ListenerCount(MzEventTypeOf<P>()), 3u);
    for (auto* l : {&a, &b, &c, &late}) MzEventStopListening<P>(l);
    MzEventStopListening<Q>(&q);
}

TEST(EventManager, ListenerFailureReachesThePublisherAndCutsTheWalk) {
    using P = Ping<10>;
    Calls calls;
    Listener<P> a("A", calls), thrower("thrower", calls), c("C", calls);
    MzEventStartListening<P>(&a);
    MzEventStartListening<P>(&thrower);
    MzEventStartListening<P>(&c);
    bool fail = true;
    thrower.onEvent = [&](P&) {
        if (!fail) return;
        MzEventStopListening<P>(&c);  // a change in flight must still be settled
        throw std::runtime_error("handler failed");
    };
    EXPECT_THROW(MzEventManager::TriggerEvent(P{}), std::runtime_error);
    // The exception ends the walk, so A, the oldest, is never reached.
    EXPECT_EQ(calls, (Calls{"C", "thrower"}));

    fail = false;
    calls.clear();
    // C comes back as the newest, so a full walk again runs C, thrower, A.
    MzEventStartListening<P>(&c);
    MzEventManager::TriggerEvent(P{});
    EXPECT_EQ(calls, (Calls{"C", "thrower", "A"}));
    for (auto* l : {&a, &thrower, &c}) MzEventStopListening<P>(l);
    // The entry can still be dropped, so the aborted walk left no delivery state that blocks later
    // removals.
    EXPECT_FALSE(MzEventManager::HasEntry(MzEventTypeOf<P>()));
}
