/*
 * Adds a second event channel, for placing the ball, to the one its rigidbody base class handles.
 */
#include "modes/tictactoe/ball.h"

#include "framework/register_event.h"
#include "platform/core/game_object.h"

using namespace Mazlo::Tools::Events;

void TicTacToeBall::OnEnable() {
    // The base class call must stay, as this override replaces the base's own enabling work.
    MzRigidbody<TicTacToeBall>::OnEnable();
    MzEventStartListening<TicTacToeBallEvent>(this);
}

void TicTacToeBall::OnDisable() {
    MzRigidbody<TicTacToeBall>::OnDisable();
    MzEventStopListening<TicTacToeBallEvent>(this);
}

void TicTacToeBall::OnMzEvent(TicTacToeBallEvent e) {
    if (e.Event == TicTacToeBallEvents::SetPosition) SetPosition(e.pos);
}

void TicTacToeBall::SetPosition(const glm::vec3& pos) {
    engine::GameObject& go = GetGameObject();
    go.SetActive(false);
    go.GetTransform().SetPosition(pos);
    go.SetActive(true);
}
