#include "platform/core/environment.h"

#include <cstdlib>

namespace engine {

std::string EnvironmentValue(const char* name) {
    // getenv races only with a concurrent setenv/putenv, and nothing shipped writes the
    // environment (see the header).
    const char* value = std::getenv(name);  // NOLINT(concurrency-mt-unsafe): read-only environment
    return value ? std::string(value) : std::string();
}

}  // namespace engine
