#pragma once
// `mzfootball leaderboard seed MIN MAX`: the development seeding of the board with its 97 bot
// players, each scoring a random number of wins from MIN to MAX.

#include <string>

#include "social/leaderboard_client.h"

namespace mz::app {

struct LeaderboardCommand {
    int minScore = 0;
    int maxScore = 0;
    std::string storePath;

    int Seed(const LeaderboardSettings& settings) const;
};

}  // namespace mz::app
