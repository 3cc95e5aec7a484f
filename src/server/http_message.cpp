#include "server/http_message.h"

#include <fmt/format.h>
#include <boost/beast/http/status.hpp>

namespace mz::server {

std::string ResponseBytes(const OutgoingResponse& response, bool close) {
    namespace http = boost::beast::http;
    const auto reason = http::obsolete_reason(static_cast<http::status>(response.status));
    std::string out;
    out.reserve(160 + response.headers.size() + response.body.size());
    fmt::format_to(std::back_inserter(out), "HTTP/1.1 {} {}\r\n", response.status,
                   std::string_view(reason.data(), reason.size()));
    // 204 and 304 carry neither a body nor its length.
    const bool bodyless = response.status == 204 || response.status == 304;
    if (!bodyless) {
        fmt::format_to(std::back_inserter(out), "Content-Type: {}\r\nContent-Length: {}\r\n",
                       response.contentType, response.body.size());
    }
    out += "Cache-Control: no-store\r\n";
    out += response.headers;
    if (close) out += "Connection: close\r\n";
    out += "\r\n";
    if (!bodyless && !response.omitBody) out += response.body;
    return out;
}

OutgoingResponse PlainAnswer(int status, std::string_view text) {
    OutgoingResponse r;
    r.status = status;
    r.body = std::string(text) + "\n";
    return r;
}

}  // namespace mz::server
