#include "modes/tictactoe/mat_switcher.h"

#include <stdexcept>
#include <vector>

#include "framework/register_event.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/unknown_value.h"
#include "platform/render/renderer.h"

using namespace Mazlo::Tools::Events;

void TicTacMatSwitcher::OnEnable() {
    MzEventStartListening<TicTacToeMatSwitcherEvent>(this);
}

void TicTacMatSwitcher::OnDisable() {
    MzEventStopListening<TicTacToeMatSwitcherEvent>(this);
}

void TicTacMatSwitcher::OnStart() {
    Init();
}

// Called from OnStart and again before each switch, so an event that arrives before OnStart still
// finds the renderer.
void TicTacMatSwitcher::Init() {
    if (!_rend) _rend = GetGameObject().GetComponent<engine::Renderer>();
}

void TicTacMatSwitcher::SwitchToPlayerMaterial() {
    Switch(player);
}

void TicTacMatSwitcher::SwitchToOpponentMaterial() {
    Switch(opponent);
}

void TicTacMatSwitcher::Switch(const engine::MaterialPtr& material) {
    Init();
    engine::Renderer* rend = _rend.Get();
    if (!rend) return;
    // The list is copied, changed in one place and set back. With index 1 the renderer needs at
    // least two materials; with one, the error is logged and nothing changes.
    std::vector<engine::MaterialPtr> materials = rend->SharedMaterials();
    // A renderer with too few slots is a scene error; writing past its list is not an answer.
    if (index < 0 || static_cast<std::size_t>(index) >= materials.size()) {
        engine::Log::Error("Material slot {0} is missing on {1}", index, GetGameObject().Name);
        return;
    }
    materials[static_cast<std::size_t>(index)] = material;
    rend->SetMaterials(std::move(materials));
}

void TicTacMatSwitcher::OnMzEvent(TicTacToeMatSwitcherEvent e) {
    switch (e.Event) {
        case TicTacToeMatSwitcherEvents::SwitchToOpponentMat:
            SwitchToOpponentMaterial();
            return;
        case TicTacToeMatSwitcherEvents::SwitchToPlayerMat:
            SwitchToPlayerMaterial();
            return;
    }
    engine::ThrowUnknownValue("Event");
}
