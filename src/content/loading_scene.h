#pragma once
// The loading screen: a progress bar fed by the game manager while a level loads through it.

namespace engine {
class Scene;
}

namespace content {

void BuildLoadingScene(engine::Scene& scene);

}  // namespace content
