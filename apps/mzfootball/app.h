#pragma once
// The mzfootball command line: options, the progress subcommand, and the run itself.

namespace mz::app {

// Returns the process exit status: 0 on success, 1 on failure, 2 on bad arguments.
int Main(int argc, char** argv);

}  // namespace mz::app
