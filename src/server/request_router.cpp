#include "server/request_router.h"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "protocol/leaderboard_protocol.h"
#include "server/refusal_log.h"

namespace mz::server {

namespace {

enum class RouteId { Authorize, Fetch, Rank, Upload };

struct Route {
    std::string_view path;
    RouteId id;
    std::string_view method;  // the one method that acts
    bool headToo;             // answers HEAD (reads only)
    std::string_view allow;   // the Allow header's value
};

constexpr std::array kRoutes{
    Route{protocol::kAuthorizeRoute, RouteId::Authorize, "GET", false, "GET, OPTIONS"},
    Route{protocol::kFetchRoute, RouteId::Fetch, "GET", true, "GET, HEAD, OPTIONS"},
    Route{protocol::kRankRoute, RouteId::Rank, "GET", true, "GET, HEAD, OPTIONS"},
    Route{protocol::kUploadRoute, RouteId::Upload, "POST", false, "POST, OPTIONS"},
};

OutgoingResponse FromReply(Reply reply) {
    OutgoingResponse r;
    r.status = reply.status;
    r.body = std::move(reply.body);
    r.contentType = reply.contentType;
    return r;
}

}  // namespace

RequestRouter::RequestRouter(LeaderboardService& service, RouterOptions options)
    : _service(service), _options(std::move(options)), _clients(_options.trustedProxies) {}

void RequestRouter::NoteRefused(int status, std::string_view what) {
    RefusalLog::Shared().Note(fmt::format("requests refused with {}", status),
                              fmt::format("{} {}", status, what));
}

bool RequestRouter::AllowedOrigin(std::string_view origin) const {
    return !origin.empty() &&
           std::find(_options.allowedOrigins.begin(), _options.allowedOrigins.end(), origin) !=
               _options.allowedOrigins.end();
}

OutgoingResponse RequestRouter::Route(const IncomingRequest& request) {
    std::string_view path = request.target;
    std::string_view query;
    if (auto mark = path.find('?'); mark != std::string_view::npos) {
        query = path.substr(mark + 1);
        path = path.substr(0, mark);
    }
    const auto route =
        std::find_if(kRoutes.begin(), kRoutes.end(), [&](const auto& r) { return r.path == path; });
    if (route == kRoutes.end()) {
        NoteRefused(404, fmt::format("{} {}: no such route", request.method, path));
        return PlainAnswer(404, "no such route");
    }

    const bool cors = AllowedOrigin(request.origin);
    auto withOrigin = [&](OutgoingResponse r) {
        if (cors) r.headers += fmt::format("Access-Control-Allow-Origin: {}\r\n", request.origin);
        if (!_options.allowedOrigins.empty()) r.headers += "Vary: Origin\r\n";
        return r;
    };

    if (request.method == "OPTIONS") {
        OutgoingResponse r;
        r.status = 204;
        r.headers = fmt::format("Allow: {}\r\n", route->allow);
        if (cors && !request.preflightMethod.empty()) {
            r.headers += fmt::format(
                "Access-Control-Allow-Methods: {}\r\nAccess-Control-Allow-Headers: Content-Type\r\n"
                "Access-Control-Max-Age: 600\r\n",
                route->allow);
        }
        return withOrigin(std::move(r));
    }
    const bool head = request.method == "HEAD" && route->headToo;
    if (request.method != route->method && !head) {
        NoteRefused(405, fmt::format("{} {}: method not allowed", request.method, path));
        OutgoingResponse r = PlainAnswer(405, "method not allowed");
        r.headers = fmt::format("Allow: {}\r\n", route->allow);
        return withOrigin(std::move(r));
    }

    const auto client = _clients.Resolve(request.peer, request.forwardedFor);
    if (!client) {
        NoteRefused(400, fmt::format("{}: X-Forwarded-For from {} is not a list of addresses", path,
                                     request.peer));
        return withOrigin(PlainAnswer(400, "X-Forwarded-For is not a list of addresses"));
    }
    OutgoingResponse r;
    switch (route->id) {
        case RouteId::Authorize:
            r = FromReply(_service.Authorize(*client));
            break;
        case RouteId::Fetch:
            r = FromReply(_service.Fetch(query, *client));
            break;
        case RouteId::Rank:
            r = FromReply(_service.OwnRank(query, *client));
            break;
        case RouteId::Upload:
            r = FromReply(_service.Upload(request.contentType, request.body, *client));
            break;
    }
    r.omitBody = head;
    return withOrigin(std::move(r));
}

}  // namespace mz::server
