#pragma once
// Which route a request is for and how HTTP's methods map onto it; the service answers the route.
//
// - An unknown path is 404 whatever the method.
// - A route answers only its own methods, else 405 with Allow. HEAD is answered for the routes
//   that only read (the fetch), with GET's headers and no body; /authorize makes a new identity,
//   so it answers GET only (a HEAD would mint an identity nobody receives).
// - OPTIONS answers 204 with Allow; from an allowed origin it is a CORS preflight and also names
//   the methods and the Content-Type header as allowed.
// - Answers to an allowed Origin carry Access-Control-Allow-Origin with that origin; when any
//   origin is allowed every answer says Vary: Origin. No origin is allowed unless configured.
// - Range and conditional headers are ignored: every answer is whole (never 206 or 304).
// - The client's address for the limits comes from ClientAddress; a forwarded list that names no
//   address is 400.

#include <string>
#include <vector>

#include "server/client_address.h"
#include "server/http_message.h"
#include "server/leaderboard_service.h"

namespace mz::server {

struct RouterOptions {
    std::vector<std::string> trustedProxies;
    std::vector<std::string> allowedOrigins;  // exact "scheme://host[:port]" texts
};

class RequestRouter {
  public:
    RequestRouter(LeaderboardService& service, RouterOptions options);

    // Safe from several threads at once (the service and the store are).
    OutgoingResponse Route(const IncomingRequest& request);

    // Logs a refused request through the shared refusal log (also used by the transport).
    static void NoteRefused(int status, std::string_view what);

  private:
    bool AllowedOrigin(std::string_view origin) const;

    LeaderboardService& _service;
    RouterOptions _options;
    ClientAddress _clients;
};

}  // namespace mz::server
