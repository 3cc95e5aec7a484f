#include "content/level_table.h"

#include <variant>

#include "content/merger/level.h"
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
        // Merge and fight, between the tic-tac-toe levels. The board carries over from one merge
        // level to the next, so the enemy armies grow with what a player who spawns and merges
        // has by then: the early ones fall to a few spawned units, the later ones only to merged
        // ones (the difficulty column counts the level 1 units the enemy's army is merged from).
        using S = SportKit;
        using Level = std::variant<Ttt, MergerSetup>;
        const Level table[] = {
            Ttt{1, {}},                                                    // 1: the player opens
            Ttt{1, {}},                                                    // 2
            MergerSetup{S::Football, {{1, 1}}, true},                      // 3: the merge tutorial
            MergerSetup{S::Football, {{1, 2}, {0, 1}}},                    // 4
            Ttt{1, {.randomTurn = true}},                                  // 5
            MergerSetup{S::Punching, {{1, 3}, {0, 2}}},                    // 6
            MergerSetup{S::BasketBall, {{1, 3}, {0, 3}, {2, 2}}},          // 7
            Ttt{2, {.overrideAvailable = true}},                           // 8
            MergerSetup{S::Football, {{1, 3}, {0, 3}, {2, 3}}},            // 9
            Ttt{2, {.randomTurn = true}},                                  // 10
            MergerSetup{S::Punching, {{1, 4}, {0, 3}, {2, 2}}},            // 11
            Ttt{3, {}},                                                    // 12
            MergerSetup{S::BasketBall, {{1, 4}, {0, 4}, {2, 3}, {4, 2}}},  // 13
            Ttt{3, {.randomTurn = true, .overrideAvailable = true}},       // 14
            MergerSetup{S::Football, {{0, 4}, {2, 4}, {4, 4}, {1, 2}}},    // 15: the last stand
            Ttt{3, {.firstTurn = MatchAgents::Opponent}},                  // 16: the opponent opens
        };
        std::vector<LevelEntry> levels;
        int scene = 1;
        for (const Level& l : table) {
            LevelEntry entry;
            entry.scene = scene++;
            if (const auto* t = std::get_if<Ttt>(&l)) {
                entry.mode = LevelMode::TicTacToe;
                entry.difficulty = t->difficulty;
                entry.buildGameplay = TicTacToeGameplay(t->setup);
            } else {
                const auto& m = std::get<MergerSetup>(l);
                entry.mode = LevelMode::Merger;
                for (const EnemyUnit& u : m.enemy) entry.difficulty += 1 << (u.level - 1);
                entry.configureShell = MergerShell(m);
                entry.buildGameplay = MergerGameplay(m);
            }
            levels.push_back(std::move(entry));
        }
        return levels;
    }();
    return table;
}

int ReplayFromLevel() {
    // After the last level the game replays random earlier ones of both modes, from the first
    // level after the merge tutorial: the tutorial expects an empty board and the first level
    // shows the tic-tac-toe hint.
    return 4;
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
