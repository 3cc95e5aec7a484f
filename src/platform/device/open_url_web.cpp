// Opening a page from the browser: a new tab, cut off from the game's page (noopener).
#include <emscripten.h>

#include "platform/core/log.h"
#include "platform/device/open_url.h"

namespace engine {

bool LaunchBrowser(const std::string& address) {
    EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, address.c_str());
    Log::Info("Opening {}", address);
    return true;
}

}  // namespace engine
