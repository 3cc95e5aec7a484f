#pragma once
// Runs a shell command line (the tests' way of starting the game's executable as a player would)
// and answers what it wrote on standard output.

#include <string>

namespace mztest {

// `status` is the command's exit status, or -1 when it could not start or did not exit.
std::string RunShell(const std::string& command, int& status);

}  // namespace mztest
