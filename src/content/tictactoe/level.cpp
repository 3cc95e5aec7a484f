#include "content/tictactoe/level.h"

#include "content/level_shell.h"
#include "content/level_table.h"

namespace content {

TicTacToeMatch BuildTicTacToeLevel(LevelShell& shell, const TicTacToeSetup& setup) {
    TicTacToeHost host;
    host.world = shell.world;
    host.camera = shell.camera;
    host.ui = shell.modeUi;
    // The shell has the level's time manager.
    host.buildTimeManager = shell.timeManager == nullptr;
    return BuildTicTacToeMatch(*shell.scene, setup, host);
}

std::function<void(LevelShell&, const LevelEntry&)> TicTacToeGameplay(TicTacToeSetup setup) {
    return [setup](LevelShell& shell, const LevelEntry&) { BuildTicTacToeLevel(shell, setup); };
}

}  // namespace content
