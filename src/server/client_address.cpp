#include "server/client_address.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/core/log.h"

namespace mz::server {

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// The address in canonical text, optionally cut to its /64 when IPv6.
std::optional<std::string> Canonical(std::string_view address, bool prefix64) {
    if (address.size() >= 2 && address.front() == '[' && address.back() == ']')
        address = address.substr(1, address.size() - 2);
    if (address.empty() || address.size() > INET6_ADDRSTRLEN) return std::nullopt;
    const std::string text(address);
    std::array<char, INET6_ADDRSTRLEN> out{};
    in_addr v4{};
    if (inet_pton(AF_INET, text.c_str(), &v4) == 1) {
        inet_ntop(AF_INET, &v4, out.data(), out.size());
        return std::string(out.data());
    }
    in6_addr v6{};
    if (inet_pton(AF_INET6, text.c_str(), &v6) != 1) return std::nullopt;
    if (IN6_IS_ADDR_V4MAPPED(&v6)) {
        std::memcpy(&v4, &v6.s6_addr[12], 4);
        inet_ntop(AF_INET, &v4, out.data(), out.size());
        return std::string(out.data());
    }
    if (!prefix64) {
        inet_ntop(AF_INET6, &v6, out.data(), out.size());
        return std::string(out.data());
    }
    std::fill(std::begin(v6.s6_addr) + 8, std::end(v6.s6_addr), 0);
    inet_ntop(AF_INET6, &v6, out.data(), out.size());
    return std::string(out.data()) + "/64";
}

}  // namespace

std::optional<std::string> AddressKey(std::string_view address) {
    return Canonical(address, true);
}

ClientAddress::ClientAddress(const std::vector<std::string>& trustedProxies) {
    for (const std::string& proxy : trustedProxies) {
        if (auto key = Canonical(proxy, false))
            _trusted.push_back(*key);
        else
            engine::Log::Error("--trusted-proxy {} is not an address; left out", proxy);
    }
}

bool ClientAddress::IsTrusted(std::string_view peer) const {
    if (_trusted.empty()) return false;
    auto key = Canonical(peer, false);
    return key && std::find(_trusted.begin(), _trusted.end(), *key) != _trusted.end();
}

std::optional<std::string> ClientAddress::Resolve(
    std::string_view peer, const std::vector<std::string_view>& forwardedFor) const {
    if (forwardedFor.empty() || !IsTrusted(peer)) return AddressKey(peer);
    // Right to left over every line, each line right to left.
    std::optional<std::string> leftmostTrusted;
    for (auto line = forwardedFor.rbegin(); line != forwardedFor.rend(); ++line) {
        std::string_view rest = *line;
        for (;;) {
            const auto comma = rest.rfind(',');
            std::string_view entry =
                Trim(comma == std::string_view::npos ? rest : rest.substr(comma + 1));
            if (!entry.empty()) {
                auto full = Canonical(entry, false);
                if (!full) return std::nullopt;
                if (std::find(_trusted.begin(), _trusted.end(), *full) == _trusted.end())
                    return AddressKey(entry);
                leftmostTrusted = *full;
            }
            if (comma == std::string_view::npos) break;
            rest = rest.substr(0, comma);
        }
    }
    // Only proxies in the list (or an empty one): the last proxy named is the client.
    return leftmostTrusted ? AddressKey(*leftmostTrusted) : AddressKey(peer);
}

}  // namespace mz::server
