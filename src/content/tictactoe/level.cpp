#include "content/tictactoe/level.h"

#include "content/effects/points_flight.h"
#include "content/level_shell.h"
#include "content/level_table.h"
#include "content/tictactoe/rule_card.h"
#include "content/tictactoe/slow_motion_countdown.h"
#include "modes/tictactoe/board_manager.h"
#include "platform/core/game_object.h"
#include "platform/ui/text.h"

namespace content {

TicTacToeMatch BuildTicTacToeLevel(LevelShell& shell, const TicTacToeSetup& setup) {
    TicTacToeHost host;
    host.world = shell.world;
    host.camera = shell.camera;
    host.ui = shell.modeUi;
    // The shell has the level's time manager.
    host.buildTimeManager = shell.timeManager == nullptr;
    TicTacToeMatch match = BuildTicTacToeMatch(*shell.scene, setup, host);

    // A won level's reward flies off the middle of the board.
    if (shell.pointsFlight && match.board) {
        shell.pointsFlight->from = &match.board->GetTransform();
        shell.pointsFlight->offset = {0, 2.5f, 0};
    }
    // The opponent may kick into the player's tiles from here on: the level says so as play begins.
    if (setup.overrideAvailable && shell.modeUi) BuildOverrideRuleCard(*shell.modeUi);
    if (shell.failedTip)
        shell.failedTip->SetText("Block the opponent's line before building yours.");
    if (shell.drawTip)
        shell.drawTip->SetText("Take the centre early and make two threats at once.");
    // A time-out has its own card.
    if (SlowMotionCountdown* clock = match.countdown.Get()) {
        clock->onTimeUp.Add(clock, "time-out card",
                            [message = engine::Ref<engine::Text>(shell.failedMessage),
                             tip = engine::Ref<engine::Text>(shell.failedTip)] {
                                if (message) message->SetText("Time's up!");
                                if (tip) tip->SetText("Tap a tile before the ring runs out.");
                            });
    }
    return match;
}

std::function<void(LevelShell&, const LevelEntry&)> TicTacToeGameplay(TicTacToeSetup setup) {
    // The setup is captured by value, so the table entry can build its level again and again from
    // its own copy.
    return [setup](LevelShell& shell, const LevelEntry&) { BuildTicTacToeLevel(shell, setup); };
}

void RegisterTicTacToeLevels() {
    // The AI plays at random on levels 1 to 3 and then grows stronger by the level number (the
    // difficulty column only documents that); later levels mix in a random first kicker and the
    // override rule. The merge levels come in between (content/merger/level.cpp).
    struct Row {
        int scene;
        int difficulty;
        TicTacToeSetup setup;
    };
    const Row rows[] = {
        {1, 1, {}},  // the player opens
        {2, 1, {}},
        {5, 1, {.randomTurn = true}},
        {8, 2, {.overrideAvailable = true}},
        {10, 2, {.randomTurn = true}},
        {12, 3, {}},
        {14, 3, {.randomTurn = true, .overrideAvailable = true}},
        {16, 3, {.firstTurn = MatchAgents::Opponent}},  // the opponent opens
    };
    std::vector<LevelEntry> levels;
    for (const Row& row : rows) {
        LevelEntry entry;
        entry.scene = row.scene;
        entry.mode = LevelMode::TicTacToe;
        entry.difficulty = row.difficulty;
        entry.buildGameplay = TicTacToeGameplay(row.setup);
        levels.push_back(std::move(entry));
    }
    RegisterLevels(std::move(levels));
}

}  // namespace content
