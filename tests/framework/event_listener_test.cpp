/*
 * Checks that a named game event runs a listener's callbacks only on an exact name match and only
 * while the listener is enabled, by pressing a button component that publishes the name and noting
 * which listeners answered.
 */
#include "framework/event_listener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/demo/execute_event.h"
#include "platform/core/engine.h"

using Mazlo::Demo::Events::Scripts::ExecuteEvent;
using Mazlo::Tools::Events::MzEventListener;

TEST(EventListener, ReactsOnlyToItsExactNameAndOnlyWhileEnabled) {
    engine::Engine eng;
    std::vector<std::string> heard;
    auto listen = [&](const std::string& name) -> MzEventListener& {
        auto& l =
            eng.ActiveScene().CreateObject("listener " + name).AddComponent<MzEventListener>();
        l.eventName = name;
        l.onMzGameEvent.Add([&heard, name] { heard.push_back(name); });
        return l;
    };
    auto& exact = listen("OpenShop");
    // Near misses in case, a trailing space and a missing letter: a lenient comparison would add
    // their names to heard.
    listen("openshop");
    listen("OpenShop ");
    listen("OpenSho");
    auto& button = eng.ActiveScene().CreateObject("button").AddComponent<ExecuteEvent>();
    button.eventName = "OpenShop";

    button.Execute();
    EXPECT_EQ(heard, (std::vector<std::string>{"OpenShop"}));

    exact.SetEnabled(false);
    button.CallOperation("Execute");
    // The count stays at 1 because the only matching listener is off.
    EXPECT_EQ(heard.size(), 1u);
    exact.SetEnabled(true);
    button.CallOperation("Execute");
    EXPECT_EQ(heard.size(), 2u);

    // A listener without callbacks is a quiet no-op.
    listen("Quiet").onMzGameEvent.Clear();
    Mazlo::Tools::Events::MzGameEvent::Trigger("Quiet");
    EXPECT_EQ(heard.size(), 2u);
}
