#pragma once
// Every scene of the game, registered with the engine under its scene name.

#include "platform/core/engine.h"

namespace content {

// The scene the game boots into.
inline constexpr const char* kFirstScene = "Splash";

void RegisterGameScenes(engine::Engine& engine);

}  // namespace content
