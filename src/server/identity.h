#pragma once
// Player identities and board keys: random tokens from the system's cryptographic generator.
// An identity is a bearer token (whoever holds it can overwrite that player's entries), so the
// store keeps only its digest and the log only a short tag of that digest.

#include <string>
#include <string_view>

namespace mz::server {

// 128 random bits as 32 lowercase hex characters. Throws std::runtime_error when the generator
// fails (the server then answers 500 rather than hand out a guessable token).
std::string NewToken();

// 32 lowercase hex characters, the form NewToken() makes.
bool IsTokenFormat(std::string_view text);

// SHA-256 of the identity (32 raw bytes): what the store keys players by.
std::string IdentityDigest(std::string_view identity);

// The first 12 hex characters of the digest: enough to follow one player through the log,
// useless for impersonating them.
std::string IdentityTag(std::string_view identity);

}  // namespace mz::server
