// The callback list: entries identified by owner and operation, and changes made while it runs.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/delegate_list.h"

namespace {

using engine::DelegateList;
using Calls = std::vector<std::string>;

// Test double that logs each call as name, operation and value, so one Calls vector shows both who
// ran and in what order. The list and victim pointers may stay null unless an operation that
// changes the list is used.
struct Listener {
    std::string name;
    Calls* calls;
    DelegateList<int>* list = nullptr;
    Listener* victim = nullptr;

    void OnValue(int v) { calls->push_back(name + std::to_string(v)); }
    void OnOther(int v) { calls->push_back(name + "other" + std::to_string(v)); }
    void RemoveSelf(int v) {
        calls->push_back(name + "leaves" + std::to_string(v));
        // Runs while the list is invoking this very entry, so the list has to cope with losing the
        // entry it is currently on.
        list->Remove(this, &Listener::RemoveSelf);
    }
    void RemoveVictim(int) {
        calls->push_back(name + "removes");
        list->Remove(victim, &Listener::OnValue);
    }
    void AddVictim(int) {
        calls->push_back(name + "adds");
        list->Add(victim, &Listener::OnValue);
    }
};

TEST(DelegateList, InvokesInOrderAndRemovesByTheSameOwnerAndOperation) {
    Calls calls;
    DelegateList<int> list;
    Listener a{"a", &calls}, b{"b", &calls};
    list.Add(&a, &Listener::OnValue);
    list.Add(&b, &Listener::OnValue);
    list.Add(&a, &Listener::OnOther);
    // Lambdas cannot be compared with each other, so this entry is identified by its owner plus a
    // name.
    list.Add(&b, "named", [&](int v) { calls.push_back("named" + std::to_string(v)); });
    EXPECT_EQ(list.Count(), 4u);
    list.Invoke(1);
    EXPECT_EQ(calls, (Calls{"a1", "b1", "aother1", "named1"}));

    calls.clear();
    list.Remove(&a, &Listener::OnValue);  // a's other entry stays
    list.Remove(&b, &Listener::OnOther);  // never added: nothing happens
    list.Remove(&a, "named");             // another owner's name: nothing happens
    list(2);
    EXPECT_EQ(calls, (Calls{"b2", "aother2", "named2"}));

    calls.clear();
    // The named entry goes first, then RemoveOwner drops b's remaining OnValue entry, which leaves
    // just a's OnOther to answer the third call.
    list.Remove(&b, "named");
    list.RemoveOwner(&b);
    list.Invoke(3);
    EXPECT_EQ(calls, (Calls{"aother3"}));
    list.Clear();
    EXPECT_TRUE(list.Empty());
    list.Invoke(4);  // empty: a no-op
    EXPECT_EQ(calls.size(), 1u);
}

TEST(DelegateList, RemovingTakesOneEntryOfATwiceAddedOperation) {
    Calls calls;
    DelegateList<int> list;
    Listener a{"a", &calls};
    list.Add(&a, &Listener::OnValue);
    list.Add(&a, &Listener::OnValue);
    list.Remove(&a, &Listener::OnValue);
    list.Invoke(1);
    EXPECT_EQ(calls, (Calls{"a1"}));
}

// One way of changing the list from inside a call. first_run is the log expected from Invoke(1),
// during which the change happens, and second_run the log from Invoke(2), which starts from the
// changed list.
struct ChangeCase {
    const char* name;
    void (Listener::*first)(int);  // the entry that changes the list, added first
    bool victimBefore;             // the victim's entry is added before the changing one
    Calls first_run, second_run;
};

class DelegateListChangeTest : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(DelegateListChangeTest, ChangesDuringInvokeBreakNothing) {
    const ChangeCase& c = GetParam();
    Calls calls;
    DelegateList<int> list;
    Listener changer{"x", &calls, &list}, victim{"v", &calls, &list}, last{"z", &calls, &list};
    changer.victim = &victim;
    if (c.victimBefore) list.Add(&victim, &Listener::OnValue);
    list.Add(&changer, c.first);
    // The adding case starts without the victim, because the changer itself puts it in; otherwise
    // v would already appear in the first run.
    if (!c.victimBefore && c.first != &Listener::AddVictim) list.Add(&victim, &Listener::OnValue);
    list.Add(&last, &Listener::OnValue);
    // A later entry removed during the run is skipped at once, while an added one waits for the
    // next run. In the adding case the second run adds the victim again, yet v2 appears once
    // because that new entry waits too.
    list.Invoke(1);
    EXPECT_EQ(calls, c.first_run);
    calls.clear();
    // RemoveVictim runs again here although its victim is already gone, so this also checks that a
    // repeated removal does nothing.
    list.Invoke(2);
    EXPECT_EQ(calls, c.second_run);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DelegateListChangeTest,
    ::testing::Values(
        ChangeCase{
            "RemovesItself", &Listener::RemoveSelf, false, {"xleaves1", "v1", "z1"}, {"v2", "z2"}},
        ChangeCase{"RemovesALaterEntry",
                   &Listener::RemoveVictim,
                   false,
                   {"xremoves", "z1"},
                   {"xremoves", "z2"}},
        ChangeCase{"RemovesAnEarlierEntry",
                   &Listener::RemoveVictim,
                   true,
                   {"v1", "xremoves", "z1"},
                   {"xremoves", "z2"}},
        ChangeCase{
            "AddsAnEntry", &Listener::AddVictim, false, {"xadds", "z1"}, {"xadds", "z2", "v2"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DelegateList, EntryThatClearsTheListStopsTheRest) {
    Calls calls;
    DelegateList<> list;
    // Added without an owner or name, so Remove has nothing to match it by and Clear is what takes
    // it out. The clearing happens while this lambda is still running, and the second Invoke then
    // finds an empty list.
    list.Add([&] {
        calls.push_back("first");
        list.Clear();
    });
    list.Add([&] { calls.push_back("second"); });
    list.Invoke();
    list.Invoke();
    EXPECT_EQ(calls, (Calls{"first"}));
}

TEST(DelegateList, NestedInvokeSeesTheSameEntries) {
    Calls calls;
    DelegateList<int> list;
    list.Add(&calls, "outer", [&](int depth) {
        calls.push_back("outer" + std::to_string(depth));
        if (depth == 0) {
            // The removal is made by the outer run but must already hold in the nested one. Depth
            // 0 logs outer0, drops inner and invokes again; depth 1 logs outer1 and stops there,
            // so inner runs at neither level.
            list.Remove(&calls, "inner");
            list.Invoke(1);
        }
    });
    list.Add(&calls, "inner", [&](int depth) { calls.push_back("inner" + std::to_string(depth)); });
    list.Invoke(0);
    EXPECT_EQ(calls, (Calls{"outer0", "outer1"}));
    EXPECT_EQ(list.Count(), 1u);
}

}  // namespace
