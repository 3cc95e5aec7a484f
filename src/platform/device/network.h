#pragma once
// Whether the device can reach the network: true when a non-loopback interface carries a default
// route. The check reads the kernel's routing tables (no traffic, no waiting) and is cached for a
// moment so callers may ask every frame. `--offline` forces it off.

#include <string_view>

namespace engine {

class Network {
  public:
    static bool Reachable();
    static void ForceOffline(bool offline);
    static bool ForcedOffline();

    // Drops the cached answer so the next Reachable() probes again (after a network change).
    static void Refresh();

    // True when a routing table in the kernel's text form (/proc/net/route for IPv4,
    // /proc/net/ipv6_route for IPv6) holds a usable default route on a non-loopback interface.
    static bool HasDefaultRoute(std::string_view ipv4Table, std::string_view ipv6Table);

  private:
    // Asks the system afresh: the kernel's routing tables on the desktop, the browser's online
    // flag in the page.
    static bool Probe();
};

}  // namespace engine
