// The bot plays the real executable headless: six levels to their end panels, one result line each,
// and a trace whose turns run in the game's order.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>
#include "support/run_shell.h"

namespace {

std::string RunCapture(const std::string& args, int& status) {
    return mztest::RunShell(std::string(MZ_EXE) + " " + args + " 2>/dev/null", status);
}

// One traced event reduced to what the turn order is about: its type and its kind field.
std::string Step(const nlohmann::json& line) {
    const auto& f = line["fields"];
    std::string kind;
    for (const char* k : {"Event", "EventType", "State"})
        if (f.contains(k) && f[k].is_string()) kind = f[k].get<std::string>();
    std::string s = line["type"].get<std::string>() + ":" + kind;
    if (f.contains("Agent") && line["type"] == "TicTacToeMatchManagerEvent")
        s += ":" + f["Agent"].get<std::string>();
    return s;
}

// "level N: <won|lost|draw|timed out>, points P, wins W"
bool IsResultLine(const std::string& line) {
    int level = 0, points = 0, wins = 0, used = 0;
    char outcome[16] = {};
    if (std::sscanf(line.c_str(), "level %d: %15[a-z ], points %d, wins %d%n", &level, outcome,
                    &points, &wins, &used) != 4 ||
        used != static_cast<int>(line.size()))
        return false;
    const std::string o = outcome;
    return level > 0 && (o == "won" || o == "lost" || o == "draw" || o == "timed out");
}

TEST(AutoplayTest, SixLevelsToTheirEndPanelsWithTurnsInOrder) {
    // Named per process: checkouts testing at once must not share one trace file.
    const auto trace = std::filesystem::temp_directory_path() /
                       ("mz_autoplay_trace_" + std::to_string(getpid()) + ".jsonl");
    int status = -1;
    const std::string out = RunCapture(
        "--headless --fresh --autoplay --levels 6 --seconds 1500 --trace " + trace.string(),
        status);
    ASSERT_EQ(status, 0) << out;

    std::istringstream lines(out);
    std::string line;
    int results = 0;
    while (std::getline(lines, line)) {
        EXPECT_TRUE(IsResultLine(line)) << line;
        ++results;
    }
    EXPECT_EQ(results, 6) << out;

    std::vector<std::string> steps;
    std::ifstream in(trace);
    for (std::string l; std::getline(in, l);) steps.push_back(Step(nlohmann::json::parse(l)));
    std::filesystem::remove(trace);
    ASSERT_FALSE(steps.empty());

    // Every kick of the player follows its choice and precedes the switch to the opponent; every
    // opponent kick follows the ball's arrival at its feet and precedes the switch back.
    int playerKicks = 0, opponentKicks = 0;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (steps[i] != "TicTacToeMatchManagerEvent:OnSetTurn:Opponent" &&
            steps[i] != "TicTacToeMatchManagerEvent:OnSetTurn:Player")
            continue;
        const bool toOpponent = steps[i].ends_with("Opponent");
        // Walk back to the previous turn switch (or the level's start) and check what happened.
        std::vector<std::string> turn;
        for (std::size_t j = i; j-- > 0;) {
            if (steps[j].starts_with("TicTacToeMatchManagerEvent:OnSetTurn") ||
                steps[j] == "MzLevelStateEvent:Start")
                break;
            turn.insert(turn.begin(), steps[j]);
        }
        const auto at = [&](const std::string& s) {
            for (std::size_t k = 0; k < turn.size(); ++k)
                if (turn[k] == s) return static_cast<long>(k);
            return -1L;
        };
        const long launch = at("MzRigidBodyEvent<TicTacToeBall>:LaunchProjectile");
        if (launch < 0) continue;  // the opening placement of a match
        if (toOpponent) {
            const long choice = at("MzClickToSelectEvent:OnSelection");
            ASSERT_GE(choice, 0) << "a player kick without a tap";
            EXPECT_LT(choice, at("TicTacToeTileSelectionEvent:Select"));
            EXPECT_LT(at("TicTacToeTileSelectionEvent:Select"), launch);
            ++playerKicks;
        } else {
            const long ask = at("TicTacToeOpponentEvent:KickToTarget");
            if (ask < 0) continue;  // an opening kick requested at Progress
            EXPECT_LT(ask, launch);
            ++opponentKicks;
        }
    }
    EXPECT_GT(playerKicks, 6);
    EXPECT_GT(opponentKicks, 6);
}

}  // namespace
