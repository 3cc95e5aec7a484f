#pragma once
// Reading the process environment. The game and the leaderboard service read their environment
// and never change it (no setenv or putenv outside the tests, which set it before their threads
// start), so a read is safe from any thread.

#include <string>

namespace engine {

// The value of the environment variable `name`; empty when it is unset or set empty (every caller
// treats the two alike). Never fails.
std::string EnvironmentValue(const char* name);

}  // namespace engine
