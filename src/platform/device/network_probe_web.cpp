#include <emscripten.h>

#include "platform/device/network.h"

// The page's script inline below is JavaScript, which the C++ layout would break (a regular
// expression's spaces), so this file keeps its own layout.
// clang-format off
namespace engine {

// The browser knows whether it is online at all; a service it cannot reach fails its requests.
bool Network::Probe() { return EM_ASM_INT({ return navigator.onLine ? 1 : 0; }) != 0; }

}  // namespace engine
// clang-format on
