#pragma once
// Where the game and its leaderboard service keep their files when told no other place:
// $XDG_DATA_HOME/mzfootball, else ~/.local/share/mzfootball, else .local/share/mzfootball under
// the working folder (no HOME: a service account, a bare container).

#include <filesystem>

namespace engine {

std::filesystem::path DataFolder();

}  // namespace engine
