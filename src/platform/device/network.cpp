#include "platform/device/network.h"

#include <chrono>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace engine {

namespace {

// Long enough that asking every frame costs nothing, short enough to notice a lost connection.
constexpr auto kCacheFor = std::chrono::seconds(2);

struct ProbeState {
    std::mutex mutex;
    bool forcedOffline = false;
    bool cached = false;
    bool reachable = false;
    std::chrono::steady_clock::time_point probedAt;
};

// A function-local static is constructed on first use, and the language makes that safe between
// threads.
ProbeState& State() {
    static ProbeState state;
    return state;
}

std::vector<std::string> Fields(std::string_view line) {
    std::vector<std::string> out;
    std::istringstream words{std::string(line)};
    for (std::string w; words >> w;) out.push_back(w);
    return out;
}

bool IsLoopback(const std::string& iface) {
    return iface == "lo" || iface.starts_with("lo:");
}

// /proc/net/route: "Iface Destination Gateway Flags RefCnt Use Metric Mask ..." with hex fields;
// the first line is the header.
bool Ipv4HasDefault(std::string_view table) {
    constexpr unsigned long kRouteUp = 0x1;
    bool header = true;
    std::size_t pos = 0;
    while (pos < table.size()) {
        const auto end = table.find('\n', pos);
        const auto line = table.substr(pos, end == std::string_view::npos ? end : end - pos);
        pos = end == std::string_view::npos ? table.size() : end + 1;
        if (header) {
            header = false;
            continue;
        }
        const auto f = Fields(line);
        // The mask is field 7, so a shorter line cannot be judged.
        if (f.size() < 8 || IsLoopback(f[0])) continue;
        try {
            const unsigned long flags = std::stoul(f[3], nullptr, 16);
            // Destination and mask must both be zero to match every address. Flags are hex: "0003"
            // has the up bit set, "0002" does not.
            if (f[1] == "00000000" && f[7] == "00000000" && (flags & kRouteUp)) return true;
        } catch (const std::exception&) {
            continue;  // a malformed line says nothing about reachability
        }
    }
    return false;
}

// /proc/net/ipv6_route: "dest destPrefixLen src srcPrefixLen nextHop metric refCnt use flags
// iface", no header. A default route is ::/0 that is up and not a reject route.
bool Ipv6HasDefault(std::string_view table) {
    constexpr unsigned long kRouteUp = 0x1;
    constexpr unsigned long kRouteReject = 0x200;
    std::size_t pos = 0;
    while (pos < table.size()) {
        const auto end = table.find('\n', pos);
        const auto line = table.substr(pos, end == std::string_view::npos ? end : end - pos);
        pos = end == std::string_view::npos ? table.size() : end + 1;
        const auto f = Fields(line);
        if (f.size() < 10 || IsLoopback(f[9])) continue;
        if (f[0] != std::string(32, '0') || f[1] != "00") continue;
        try {
            const unsigned long flags = std::stoul(f[8], nullptr, 16);
            if ((flags & kRouteUp) && !(flags & kRouteReject)) return true;
        } catch (const std::exception&) {
            continue;
        }
    }
    return false;
}

}  // namespace

bool Network::HasDefaultRoute(std::string_view ipv4Table, std::string_view ipv6Table) {
    return Ipv4HasDefault(ipv4Table) || Ipv6HasDefault(ipv6Table);
}

bool Network::Reachable() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (s.forcedOffline) return false;
    const auto now = std::chrono::steady_clock::now();
    if (!s.cached || now - s.probedAt >= kCacheFor) {
        s.reachable = Probe();
        s.cached = true;
        s.probedAt = now;
    }
    return s.reachable;
}

void Network::ForceOffline(bool offline) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.forcedOffline = offline;
}

bool Network::ForcedOffline() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return s.forcedOffline;
}

void Network::Refresh() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // Only marks the answer stale; the files are read by the next Reachable call that is not
    // forced offline.
    s.cached = false;
}

}  // namespace engine
