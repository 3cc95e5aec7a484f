#pragma once
// `mzfootball stats [--json]`: what the analytics log says about the levels played.

#include <string>

namespace mz::app {

struct StatsCommand {
    bool json = false;
    std::string storePath;     // the log lives beside this store
    std::string analyticsDir;  // or here

    int Run() const;
};

}  // namespace mz::app
