#include "mzfootball/app.h"

#include <CLI/CLI.hpp>

#include <cstdio>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace mz::app {

int Main(int argc, char** argv) {
    CLI::App cli{"Mz Football"};
    double seconds = 0;
    bool headless = false;
    cli.add_option("--seconds", seconds, "Stop after this many seconds of game clock");
    cli.add_flag("--headless", headless, "Run without a window on the virtual clock");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e) == 0 ? 0 : 2;
    }
    engine::Engine eng;
    eng.Run(seconds > 0 ? seconds : 1);
    return 0;
}

}  // namespace mz::app
