#pragma once

#include "mzfootball/options.h"

namespace mz::app {

// Runs the game as the options say; returns the exit status.
int RunGame(const Options& options);

}  // namespace mz::app
