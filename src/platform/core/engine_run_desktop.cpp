// The desktop's frame loop: a plain loop on the calling thread.
#include "platform/core/engine.h"

namespace engine {

void Engine::Run(double seconds) {
    _quit = false;
    const double start = _time.unscaledTime;
    while (!_quit) {
        Step();
        if (seconds > 0 && _time.unscaledTime - start >= seconds - 1e-9) break;
    }
}

}  // namespace engine
