/*
 * Turns a mangled type name into a readable one with the C++ ABI demangler, or returns it
 * unchanged on failure.
 */
#include "framework/type_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

std::string MzDemangleTypeName(const char* mangled) {
    int status = 0;
    // The demangler allocates the result with malloc, so it must be released with free.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(mangled);
}
