/*
 * Runs a command through popen and collects its standard output until the pipe closes.
 */
#include "support/run_shell.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>

namespace mztest {

std::string RunShell(const std::string& command, int& status) {
    status = -1;
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    std::array<char, 4096> buf{};
    while (fgets(buf.data(), buf.size(), pipe)) out += buf.data();
    const int raw = pclose(pipe);
    // A command that exits with 3 gives 3; one ended by a signal has no exit code and gives -1.
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return out;
}

}  // namespace mztest
