#include <fstream>
#include <iterator>
#include <string>

#include "platform/device/network.h"

namespace engine {

namespace {
std::string ReadSmallFile(const char* path) {
    std::ifstream in(path);
    if (!in) return {};
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
}  // namespace

bool Network::Probe() {
    return HasDefaultRoute(ReadSmallFile("/proc/net/route"), ReadSmallFile("/proc/net/ipv6_route"));
}

}  // namespace engine
