#include "content/game_content.h"

namespace content {

void RegisterGameScenes(engine::Engine& engine) {
    // The boot scene; the game flow fills it.
    engine.RegisterScene(kFirstScene, [](engine::Scene&) {});
}

}  // namespace content
