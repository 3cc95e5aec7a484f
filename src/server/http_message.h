#pragma once
// The request and the answer as the transport hands them between the connection and the router:
// views into the connection's buffers on the way in, the bytes for the wire on the way out.

#include <string>
#include <string_view>
#include <vector>

namespace mz::server {

struct IncomingRequest {
    std::string_view method;  // as sent ("GET", "HEAD", ...)
    std::string_view target;  // path and query, as sent
    std::string_view contentType;
    std::string_view origin;                     // Origin, when a browser sent one
    std::string_view preflightMethod;            // Access-Control-Request-Method
    std::vector<std::string_view> forwardedFor;  // every X-Forwarded-For line, in order
    std::string_view body;
    std::string_view peer;  // the connection's peer address
};

struct OutgoingResponse {
    int status = 200;
    std::string body;
    std::string_view contentType = "text/plain; charset=utf-8";
    std::string headers;    // further header lines, each ending in "\r\n"
    bool omitBody = false;  // an answer to HEAD: the body's length, not the body
};

// Status line, headers and body, ready for one write. `close` adds "Connection: close".
std::string ResponseBytes(const OutgoingResponse& response, bool close);

// The plain-text answer the transport gives on its own (a refused request).
OutgoingResponse PlainAnswer(int status, std::string_view text);

}  // namespace mz::server
