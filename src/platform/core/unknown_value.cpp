#include "platform/core/unknown_value.h"

#include <stdexcept>
#include <string>

namespace engine {

void ThrowUnknownValue(const char* name) {
    throw std::out_of_range(name);
}

void ThrowUnknownValue(const char* name, long long value) {
    throw std::out_of_range(std::string(name) + " " + std::to_string(value));
}

}  // namespace engine
