#pragma once
// The merge mode's controls on the mode layer of a level's canvas: the spawn button with the coin
// and the price of a unit, the fight button, the level-info panel (the sport and the challenge
// of the level) and the layer the floating hit texts fly on.

#include <string>

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace content {

struct MergeHud {
    engine::GameObject* spawnButton = nullptr;
    engine::Text* priceText = nullptr;  // the price's label, on its own object
    engine::GameObject* fightButton = nullptr;
    engine::GameObject* levelInfoPanel = nullptr;
    engine::GameObject* hitTexts = nullptr;
};

// Builds the controls; the mode puts its button and panel classes on the returned objects.
MergeHud BuildMergeHud(engine::GameObject& modeUi, const std::string& sportName,
                       const std::string& challenge);

}  // namespace content
