#pragma once
// The pause panel of a level: a dim backdrop over the whole screen (so no tap reaches the level)
// and a card with "PAUSED", RESUME, HOME and the music and sound switches. RESUME carries on
// where the level stood; HOME (in play only: at a level's end its own panel leads on) leaves the
// level for its home screen, where it waits for Play.
// Nothing on it moves with the game's time, which stands still while it shows.

namespace engine {
class GameObject;
}
class MzPauseManager;

namespace content {

// Builds the panel (hidden) on the canvas and the level's pause manager on `managers`.
MzPauseManager& BuildPausePanel(engine::GameObject& canvas, engine::GameObject& managers);

}  // namespace content
