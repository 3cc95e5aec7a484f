#pragma once
// `mzfootball progress show [--json] | reset`.

#include <string>

namespace mz::app {

struct ProgressCommand {
    bool json = false;
    std::string storePath;

    int Show() const;
    int Reset() const;
};

}  // namespace mz::app
