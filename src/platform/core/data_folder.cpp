#include "platform/core/data_folder.h"

#include "platform/core/environment.h"

namespace engine {

std::filesystem::path DataFolder() {
    namespace fs = std::filesystem;
    fs::path base;
    if (const std::string dataHome = EnvironmentValue("XDG_DATA_HOME"); !dataHome.empty())
        base = dataHome;
    else if (const std::string home = EnvironmentValue("HOME"); !home.empty())
        base = fs::path(home) / ".local" / "share";
    else
        base = fs::current_path() / ".local" / "share";
    return base / "mzfootball";
}

}  // namespace engine
