#pragma once
// The first scene of the run: the persistent game manager, sound manager and analytics adapters, the
// log switch and the splash picture, which covers itself and boots into the player's current level.

namespace engine {
class Scene;
}

namespace content {

void BuildSplashScene(engine::Scene& scene);

}  // namespace content
