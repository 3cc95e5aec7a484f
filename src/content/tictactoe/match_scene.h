#pragma once
// The playing field of a football tic-tac-toe level: the pitch, the 3x3 board standing upright like
// a goal wall, the two kickers with their kick triggers, the ball, the invisible target, the turn
// texts and marker, the winning line and the camera that takes the player's taps. A level scene
// adds it to its shell (level manager and screens).
//
// Geometry (metres; the camera looks along +Z, so +X is screen right):
//  - the board's tiles stand in the plane z = 4 with their centres 1.3 apart, rows at heights 3.8,
//    2.5 and 1.2; each tile is a trigger 0.4 thick;
//  - the target slides in the plane z = 4.9, so a kicked ball (radius 0.25) touches the chosen
//    tile 0.8 m before it touches the target: at least three physics steps at kick speed, so the
//    tile always records the move before the turn switches;
//  - the kick points sit 0.35 above the ground, lower than any tile, so every throw back from the
//    target falls onto its kick point; the kick triggers around them are 1.4 wide and 1 tall.

#include <array>

#include "framework/match_agents.h"
#include "platform/core/ref.h"

namespace engine {
class Camera;
class GameObject;
class Scene;
class Transform;
}  // namespace engine
class TicTacToeAI;
class TicTacToeBall;
class TicTacToeBoardManager;
class TicTacToeKickTrigger;
class TicTacToeLineManager;
class TicTacToeMatchManager;
class TicTacToeOpponent;
class TicTacToePlayer;
class TicTacToeTarget;
class TicTacToeTile;
class MzClickToSelect;

namespace content {

class SlowMotionCountdown;
class TurnResultText;

struct TicTacToeSetup {
    bool randomTurn = false;
    MatchAgents firstTurn = MatchAgents::Player;
    bool overrideAvailable = false;
};

// Where the match goes. A level scene passes its shell's pieces; without them (tests, benchmarks)
// the match brings its own camera and time manager and has no hint.
struct TicTacToeHost {
    engine::GameObject* world = nullptr;  // parent of the 3D content; scene roots when none
    engine::Camera* camera = nullptr;     // the level's camera, placed for the match
    engine::GameObject* ui = nullptr;     // a full-screen canvas layer for the hint
    bool buildTimeManager = true;
};

// The pieces of a built match, for the level shell, tests and benchmarks.
struct TicTacToeMatch {
    engine::Ref<TicTacToeMatchManager> match;
    engine::Ref<TicTacToeBoardManager> board;
    engine::Ref<TicTacToeAI> ai;
    std::array<engine::Ref<TicTacToeTile>, 9> tiles;  // row-major
    engine::Ref<TicTacToeBall> ball;
    engine::Ref<TicTacToeTarget> target;
    engine::Ref<TicTacToePlayer> player;
    engine::Ref<TicTacToeOpponent> opponent;
    engine::Ref<TicTacToeKickTrigger> playerKickTrigger;
    engine::Ref<TicTacToeKickTrigger> opponentKickTrigger;
    engine::Ref<TicTacToeLineManager> line;
    engine::Ref<engine::Camera> camera;
    engine::Ref<MzClickToSelect> clickToSelect;
    engine::Ref<engine::GameObject> playerTurnText;
    engine::Ref<engine::GameObject> opponentTurnText;
    engine::Ref<engine::GameObject> hint;        // none without a UI layer
    engine::Ref<SlowMotionCountdown> countdown;  // none without a UI layer
    engine::Ref<TurnResultText> turnResult;

    TicTacToeTile* Tile(int row, int column) const;
};

// Builds the match into `scene` (while the scene is being built).
TicTacToeMatch BuildTicTacToeMatch(engine::Scene& scene, const TicTacToeSetup& setup,
                                   const TicTacToeHost& host = {});

}  // namespace content
