#pragma once
// Presses UI objects through the scripted pointer, like a player's finger.

#include <glm/glm.hpp>

#include "platform/core/game_object.h"
#include "platform/ui/rect_transform.h"
#include "support/engine_fixture.h"

namespace mztest {

// The middle of a UI object's rectangle on screen, as of the last layout.
inline glm::vec2 ScreenCentre(const engine::GameObject& go) {
    auto* rt = dynamic_cast<engine::RectTransform*>(&go.GetTransform());
    if (!rt) return glm::vec2(-1);
    const auto corners = rt->WorldCorners();
    return glm::vec2(corners[0] + corners[2]) * 0.5f;
}

// Taps the object (press and release one frame apart) and runs the frames of the tap.
inline void TapObject(EngineHarness& harness, const engine::GameObject& go) {
    harness.Tap(ScreenCentre(go));
    harness.Frames(2);
}

}  // namespace mztest
