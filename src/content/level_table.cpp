#include "content/level_table.h"

#include "content/tictactoe/level.h"
#include "flow/constants.h"

namespace content {

const std::vector<LevelEntry>& LevelTable() {
    static const std::vector<LevelEntry> table = [] {
        // Football tic-tac-toe. The AI plays at random on levels 1 to 3 and then grows stronger by
        // the level number (its difficulty column only documents that); later levels mix in a
        // random first kicker and the override rule.
        struct Ttt {
            int difficulty;
            TicTacToeSetup setup;
        };
        const Ttt ttt[] = {
            {1, {}},                                               // Level 1: the player opens
            {1, {}},                                               // Level 2
            {1, {.randomTurn = true}},                             // Level 3
            {2, {.overrideAvailable = true}},                      // Level 4
            {2, {.randomTurn = true}},                             // Level 5
            {3, {}},                                               // Level 6
            {3, {.randomTurn = true, .overrideAvailable = true}},  // Level 7
            {3, {.firstTurn = MatchAgents::Opponent}},             // Level 8: the opponent opens
        };
        std::vector<LevelEntry> levels;
        int scene = 1;
        for (const Ttt& t : ttt) {
            LevelEntry entry;
            entry.scene = scene++;
            entry.mode = LevelMode::TicTacToe;
            entry.difficulty = t.difficulty;
            entry.buildGameplay = TicTacToeGameplay(t.setup);
            levels.push_back(std::move(entry));
        }
        return levels;
    }();
    return table;
}

int ReplayFromLevel() {
    // After the last level the game replays random earlier ones, skipping the first level's hint.
    return 2;
}

int LastLevel() {
    return static_cast<int>(LevelTable().size());
}

const LevelEntry* FindLevel(int scene) {
    for (const LevelEntry& entry : LevelTable())
        if (entry.scene == scene) return &entry;
    return nullptr;
}

std::string LevelSceneName(int scene) {
    return std::string(MzConstants::Scenes::LevelPrefix) + std::to_string(scene);
}

}  // namespace content
