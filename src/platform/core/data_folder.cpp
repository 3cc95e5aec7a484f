#include "platform/core/data_folder.h"

#include <cstdlib>

namespace engine {

std::filesystem::path DataFolder() {
    namespace fs = std::filesystem;
    fs::path base;
    // The environment is read, never written, by the game and the service.
    // NOLINTNEXTLINE(concurrency-mt-unsafe)
    if (const char* dataHome = std::getenv("XDG_DATA_HOME"); dataHome && *dataHome)
        base = dataHome;
    // NOLINTNEXTLINE(concurrency-mt-unsafe)
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = fs::path(home) / ".local" / "share";
    else
        base = fs::current_path() / ".local" / "share";
    return base / "mzfootball";
}

}  // namespace engine
