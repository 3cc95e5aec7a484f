#pragma once
// Who a request comes from, as the limits per address count it.
//
// The peer's address, unless the peer is a trusted proxy: then X-Forwarded-For names the client.
// Every line of that header counts (joined in order, as one list); the list is read from the right
// (the entry the nearest proxy added) past entries that are themselves trusted proxies, and the
// first other entry is the client. A list whose deciding entries are not addresses is refused:
// falling back to the proxy's own address would put every client behind it in one bucket.
//
// IPv6 clients are counted by their /64 (one home or one machine usually holds a whole /64, so
// counting single addresses would let it take 2^64 buckets); IPv4-mapped IPv6 counts as IPv4.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mz::server {

// The key a limit counts for `address` ("203.0.113.9", "2001:db8:1:2::/64"); std::nullopt when
// `address` is not a numeric IPv4 or IPv6 address.
std::optional<std::string> AddressKey(std::string_view address);

class ClientAddress {
  public:
    // Proxies that are not addresses are left out with an error line.
    explicit ClientAddress(const std::vector<std::string>& trustedProxies);

    bool IsTrusted(std::string_view peer) const;

    // The client's key (see AddressKey) for a request from `peer` carrying these X-Forwarded-For
    // lines; std::nullopt when a trusted proxy forwarded a list whose deciding entry is not an
    // address (the request is refused with 400).
    std::optional<std::string> Resolve(std::string_view peer,
                                       const std::vector<std::string_view>& forwardedFor) const;

  private:
    std::vector<std::string> _trusted;  // as AddressKey of each proxy's full address
};

}  // namespace mz::server
