#pragma once
// The whole game put together: every mode's levels in the level table, and every scene registered
// with the engine under its scene name. The one place that knows all the modes.

#include "platform/core/engine.h"

namespace content {

// The scene the game boots into.
inline constexpr const char* kFirstScene = "Splash";

// Registers every mode's levels with the level table, once (later calls change nothing).
void RegisterGameLevels();
// Registers the levels, then every scene.
void RegisterGameScenes(engine::Engine& engine);

}  // namespace content
