#pragma once
// The one rule for "this machine": plain HTTP is spoken only to a loopback address, by the game's
// web client and by the leaderboard server alike.

#include <string_view>

namespace engine {

// True for a numeric address in 127.0.0.0/8, ::1 or an IPv4-mapped 127.x address, with or without
// the brackets of a URL ("[::1]"). Names are not resolved here: false for anything else.
bool IsLoopbackAddress(std::string_view address);

// IsLoopbackAddress, or the name "localhost" (any case), which the web client's transfer engine
// answers itself with a loopback address, never asking a name server.
bool IsLoopbackHostName(std::string_view host);

}  // namespace engine
