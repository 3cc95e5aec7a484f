/*
 * Makes hex tokens from OpenSSL's random bytes, checks their form, and derives an identity's
 * SHA-256 digest and log tag. The functions keep no state; Hex() writes lowercase, the one case
 * IsTokenFormat() accepts, so the two must change together.
 */
#include "server/identity.h"

#include <openssl/rand.h>
#include <openssl/sha.h>

#include <array>
#include <stdexcept>

namespace mz::server {

namespace {

std::string Hex(const unsigned char* bytes, std::size_t count) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out(count * 2, '0');
    for (std::size_t i = 0; i < count; ++i) {
        // High nibble first: 0xA7 becomes "a7".
        out[2 * i] = digits[bytes[i] >> 4];
        out[2 * i + 1] = digits[bytes[i] & 0x0F];
    }
    return out;
}

}  // namespace

std::string NewToken() {
    std::array<unsigned char, 16> bytes{};
    // RAND_bytes returns 1 only on success; going on regardless could hand out the zeroed buffer
    // as a token.
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1)
        throw std::runtime_error("the random generator failed");
    return Hex(bytes.data(), bytes.size());
}

bool IsTokenFormat(std::string_view text) {
    if (text.size() != 32) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

std::string IdentityDigest(std::string_view identity) {
    std::array<unsigned char, SHA256_DIGEST_LENGTH> digest{};
    SHA256(reinterpret_cast<const unsigned char*>(identity.data()), identity.size(), digest.data());
    return std::string(reinterpret_cast<const char*>(digest.data()), digest.size());
}

std::string IdentityTag(std::string_view identity) {
    std::string digest = IdentityDigest(identity);
    return Hex(reinterpret_cast<const unsigned char*>(digest.data()), 6);
}

}  // namespace mz::server
