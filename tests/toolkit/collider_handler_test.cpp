/*
 * Checks that events addressed to one object switch the collider of its MzColliderHandler on or
 * off, or turn it into a trigger and back, and leave other objects alone. An event is raised with
 * a target and a type; every enabled handler hears it, and the one whose object is the target
 * applies it during the call. The handler's own methods do the same work without an event.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/physics/box_collider.h"
#include "support/engine_fixture.h"
#include "toolkit/physics/collider_handler.h"

namespace {

class ColliderHandlerTest : public mztest::EngineTest {
  protected:
    MzColliderHandler& AddHandler(const char* name) {
        auto& go = harness.CreateObject(name);
        auto& box = go.AddComponent<engine::BoxCollider>();
        auto& handler = go.AddComponent<MzColliderHandler>();
        // The handler works on the collider it is given here.
        handler.collider = &box;
        return handler;
    }
};

TEST_F(ColliderHandlerTest, EachEventTypeDrivesTheOwnCollider) {
    struct Case {
        ColliderHandlerEventType type;
        bool startEnabled, startTrigger;
        bool enabled, trigger;
    };
    // Each row starts with the flag it drives in the opposite state, so an event that did nothing
    // would fail. The other flag must keep its value.
    const Case cases[] = {
        {ColliderHandlerEventType::EnableCollider, false, false, true, false},
        {ColliderHandlerEventType::DisableCollider, true, false, false, false},
        {ColliderHandlerEventType::EnableTrigger, true, false, true, true},
        {ColliderHandlerEventType::DisableTrigger, true, true, true, false},
    };
    auto& handler = AddHandler("Target");
    auto& bystander = AddHandler("Tile");
    harness.Frames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        for (MzColliderHandler* h : {&handler, &bystander}) {
            // Both handlers are put back to the starting state in every round, as the row before
            // has changed the target.
            h->collider->SetEnabled(c.startEnabled);
            h->collider->isTrigger = c.startTrigger;
        }
        ColliderHandlerEvent::Trigger(&handler.GetGameObject(), c.type);
        EXPECT_EQ(handler.collider->Enabled(), c.enabled);
        EXPECT_EQ(handler.collider->isTrigger, c.trigger);
        // An event for another object leaves this one alone.
        EXPECT_EQ(bystander.collider->Enabled(), c.startEnabled);
        EXPECT_EQ(bystander.collider->isTrigger, c.startTrigger);
    }
}

TEST_F(ColliderHandlerTest, DisabledHandlerAndDirectCalls) {
    auto& handler = AddHandler("Target");
    harness.Frames(1);
    // A disabled handler no longer listens, so the event passes it by, while direct calls still
    // reach the collider.
    handler.SetEnabled(false);
    ColliderHandlerEvent::Trigger(&handler.GetGameObject(),
                                  ColliderHandlerEventType::EnableTrigger);
    EXPECT_FALSE(handler.collider->isTrigger);
    // The operations work without the event, also while the handler is disabled.
    handler.SetTrigger(true);
    handler.DisableCollier();
    EXPECT_TRUE(handler.collider->isTrigger);
    EXPECT_FALSE(handler.collider->Enabled());
}

TEST_F(ColliderHandlerTest, UnknownEventTypeIsOutOfRange) {
    auto& handler = AddHandler("Target");
    const ColliderHandlerEvent e(&handler.GetGameObject(),
                                 static_cast<ColliderHandlerEventType>(4));
    // The target matches, so the handler goes on to the type, finds none it knows and throws.
    EXPECT_THROW(handler.OnMzEvent(e), std::out_of_range);
    // For another object the value is never looked at.
    const ColliderHandlerEvent other(nullptr, static_cast<ColliderHandlerEventType>(4));
    EXPECT_NO_THROW(handler.OnMzEvent(other));
}

}  // namespace
