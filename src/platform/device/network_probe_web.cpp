#include <emscripten.h>

#include "platform/device/network.h"

namespace engine {

// The browser knows whether it is online at all; a service it cannot reach fails its requests.
bool Network::Probe() { return EM_ASM_INT({ return navigator.onLine ? 1 : 0; }) != 0; }

}  // namespace engine
