#include "support/test_http_client.h"

#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>

#include <algorithm>
#include <cctype>

namespace mztest {

namespace http = boost::beast::http;

namespace {

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

std::string HttpAnswer::Header(std::string name) const {
    auto it = headers.find(Lower(std::move(name)));
    return it == headers.end() ? std::string() : it->second;
}

std::optional<HttpAnswer> ParseAnswer(std::string* bytes, bool head, bool* broken) {
    *broken = false;
    std::optional<http::response_parser<http::string_body>> parser;
    std::size_t used = 0;
    // Interim answers (100 Continue) come first and are skipped.
    for (;;) {
        parser.emplace();
        parser->body_limit(64 << 20);
        parser->eager(true);
        if (head) parser->skip(true);
        boost::beast::error_code ec;
        used += parser->put(boost::asio::buffer(bytes->data() + used, bytes->size() - used), ec);
        if (ec == http::error::need_more) return std::nullopt;
        if (ec) {
            *broken = true;
            return std::nullopt;
        }
        if (!parser->is_done()) return std::nullopt;
        if (parser->get().result_int() / 100 != 1) break;
    }
    bytes->erase(0, used);
    HttpAnswer answer;
    const auto& message = parser->get();
    answer.status = message.result_int();
    answer.body = message.body();
    for (const auto& field : message)
        answer.headers.emplace(Lower(std::string(field.name_string())), std::string(field.value()));
    return answer;
}

TestHttpClient::TestHttpClient(int port, std::string host) : _port(port), _host(std::move(host)) {}

std::optional<HttpAnswer> TestHttpClient::Get(const std::string& target, const Headers& headers) {
    return Send("GET", target, {}, headers);
}

std::optional<HttpAnswer> TestHttpClient::Post(const std::string& target, const std::string& body,
                                               const std::string& contentType,
                                               const Headers& headers) {
    Headers all = headers;
    all.emplace_back("Content-Type", contentType);
    return Send("POST", target, body, all);
}

std::optional<HttpAnswer> TestHttpClient::Send(const std::string& method, const std::string& target,
                                               const std::string& body, const Headers& headers) {
    std::string request = method + " " + target + " HTTP/1.1\r\nHost: " + _host + "\r\n";
    for (const auto& [name, value] : headers)
        request.append(name).append(": ").append(value).append("\r\n");
    if (!body.empty() || method == "POST")
        request += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    if (!_keepAlive) request += "Connection: close\r\n";
    request += "\r\n" + body;
    const bool reused = _socket.Open();
    auto answer = Exchange(request, method == "HEAD");
    // A kept-alive connection the server has closed meanwhile: once more on a fresh one.
    if (!answer && reused) answer = Exchange(request, method == "HEAD");
    return answer;
}

std::optional<HttpAnswer> TestHttpClient::Exchange(const std::string& request, bool head) {
    const bool fresh = !_socket.Open();
    if (fresh) {
        if (!_socket.Connect(_host, _port)) {
            _error = "cannot connect";
            return std::nullopt;
        }
        if (_tls && !_socket.StartTlsClient(_caFile, _host)) {
            _error = "TLS handshake failed";
            _socket.Close();
            return std::nullopt;
        }
    }
    _socket.SetTimeout(_timeout);
    if (!_socket.SendAll(request)) {
        _error = "cannot send";
        _socket.Close();
        return std::nullopt;
    }
    std::string bytes;
    for (;;) {
        bool broken = false;
        if (auto answer = ParseAnswer(&bytes, head, &broken)) {
            if (!_keepAlive || Lower(answer->Header("connection")) == "close") _socket.Close();
            return answer;
        }
        if (broken) {
            _error = "not an HTTP answer";
            _socket.Close();
            return std::nullopt;
        }
        if (_socket.Receive(&bytes) <= 0) {
            _error = bytes.empty() ? "no answer" : "answer cut short";
            _socket.Close();
            return std::nullopt;
        }
    }
}

}  // namespace mztest
