#pragma once
// A link from a tile to the tile before it in a chain, with the navigation agent that walks it.
// Level content that chains tiles sets the links through MzPreviousTileEvent, addressed by the
// tile's id; nothing else in the mode raises that event.
//
// Scene wiring: next to an MzTile on the same object.

#include "framework/event_listener_interface.h"
#include "framework/events/previous_tile_event.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

#include <utility>

class MzTile;
class MzNavmeshAgentBase;

class MzPreviousTile : public engine::Component,
                       public Mazlo::Tools::Events::IMzEventListener<MzPreviousTileEvent> {
  public:
    MzPreviousTile* PreviousTile() const { return _previousTile.Get(); }
    // A previous tile is set and still exists.
    bool HasPreviousTile() const { return static_cast<bool>(_previousTile); }
    const engine::Ref<MzNavmeshAgentBase>& Agent() const { return _agent; }

    void SetPreviousTile(engine::Ref<MzPreviousTile> tile) { _previousTile = std::move(tile); }
    void SetAgent(engine::Ref<MzNavmeshAgentBase> rAgent) { _agent = std::move(rAgent); }
    // What pausing the agents along a chain means is up to the content that chains them; the
    // link keeps the request so that content can read it.
    void PauseAgent() { _agentPaused = true; }
    void UnPauseAgent() { _agentPaused = false; }
    bool AgentPaused() const { return _agentPaused; }

    void OnMzEvent(MzPreviousTileEvent e) override;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::Ref<MzTile> _tile;
    engine::Ref<MzNavmeshAgentBase> _agent;
    engine::Ref<MzPreviousTile> _previousTile;
    bool _agentPaused = false;
};
