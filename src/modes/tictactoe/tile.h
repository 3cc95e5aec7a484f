#pragma once
// One cell of the visible board. Its trigger collider both senses the ball and is what the player's
// tap hits. When the ball passes through, the tile shows the kicker's symbol and records the move
// on the board; once hit it stays disarmed, unless the override rule re-arms every tile at each
// kick.

#include "framework/event_listener_interface.h"
#include "framework/events/tic_tac_toe_kick_trigger_event.h"
#include "modes/tictactoe/cell.h"
#include "modes/tictactoe/tile_state.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace engine {
class Transform;
}
class TicTacToeSymbolHolder;
class TicTacToeBoardManager;
class MzColliderHandler;

class TicTacToeTile : public engine::Component,
                      public Mazlo::Tools::Events::IMzEventListener<TicTacToeKickTriggerEvent> {
  public:
    // The tile's row and column on the board.
    ::Cell Cell;
    // Where the winning line passes over this tile.
    engine::Ref<engine::Transform> lineTransform;
    // The state this tile shows.
    TicTacToeTileState TileState = TicTacToeTileState::Empty;

    void EnableCollider();
    void DisableCollider();
    engine::Transform* GetLineTransform() const { return lineTransform.Get(); }

    void OnMzEvent(TicTacToeKickTriggerEvent e) override;

  protected:
    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;
    void OnTriggerEnter(engine::Collider& other) override;

  private:
    engine::Ref<TicTacToeSymbolHolder> _symbolHolder;
    engine::Ref<TicTacToeBoardManager> _boardManager;
    engine::Ref<MzColliderHandler> _colliderHandler;
};
