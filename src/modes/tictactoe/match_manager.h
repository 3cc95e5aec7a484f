#pragma once
// Runs the turns of a match: chooses the first kicker, places the ball in front of it and switches
// the turn each time the ball has reached the board. It holds the match settings the other pieces
// read and the scene references that tie the mode together. The match itself ends elsewhere: the
// board reports wins and draws, the player's turn routine a loss on time-out.

#include <glm/vec3.hpp>

#include "framework/event_listener_interface.h"
#include "framework/events/level_state_event.h"
#include "framework/events/tic_tac_toe_match_manager_event.h"
#include "framework/singleton.h"
#include "platform/core/ref.h"

namespace engine {
class Transform;
}
class TicTacToeKickTrigger;
class TicTacToeTarget;
class TicTacToeAI;

class TicTacToeMatchManager
    : public MzSingleton<TicTacToeMatchManager>,
      public Mazlo::Tools::Events::IMzEventListener<MzLevelStateEvent>,
      public Mazlo::Tools::Events::IMzEventListener<TicTacToeMatchManagerEvent> {
  public:
    using MatchAgents = ::MatchAgents;

    engine::Ref<TicTacToeKickTrigger> playerKickTrigger;
    engine::Ref<TicTacToeKickTrigger> opponentKickTrigger;
    engine::Ref<TicTacToeTarget> target;
    glm::vec3 playerBallPos{1.24f, 0.385f, -4.5f};
    glm::vec3 opponentBallPos{-1.24f, 0.385f, -4.5f};
    // Filled cells may be hit again, and the AI takes the player's cells when none is free.
    bool OverrideAvailable = false;
    // Scales the player's kick delay by how long the choice took.
    float KickDelayFactor = 0.3f;
    // Draw the first kicker at random (never on level 1).
    bool RandomTurn = false;
    MatchAgents FirstTurn = MatchAgents::Player;
    // Seconds before the opponent's opening kick when it kicks first.
    float opponentFirstTurnDelay = 2.0f;
    // Seconds of real time the player may take once the ball is at the player's feet.
    float TimeToThink = 3.0f;
    engine::Ref<::TicTacToeAI> TicTacToeAI;

    TicTacToeTarget* Target() const { return target.Get(); }

    // Whose turn it is; shared by the whole run and set again by every match.
    static MatchAgents AgentTurn() { return _agentTurn; }
    static bool IsPlayerTurn() { return _agentTurn == MatchAgents::Player; }

    void SwitchTurn();
    engine::Transform* GetPlayerKickTriggerTransform() const;
    engine::Transform* GetOpponentKickTriggerTransform() const;

    void OnMzEvent(MzLevelStateEvent e) override;
    void OnMzEvent(TicTacToeMatchManagerEvent e) override;

  protected:
    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;

  private:
    void SetTurn(MatchAgents agent);

    static inline MatchAgents _agentTurn = MatchAgents::Player;
};
