#include "support/test_web_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/status.hpp>
#include <boost/beast/http/string_body.hpp>

#include <algorithm>
#include <stdexcept>

#include "support/test_socket.h"

namespace mztest {

namespace {

namespace http = boost::beast::http;

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string Decode(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '+') {
            out.push_back(' ');
        } else if (s[i] == '%' && i + 2 < s.size() && Hex(s[i + 1]) >= 0 && Hex(s[i + 2]) >= 0) {
            out.push_back(static_cast<char>(Hex(s[i + 1]) * 16 + Hex(s[i + 2])));
            i += 2;
        } else {
            out.push_back(s[i]);
        }
    }
    return out;
}

void AddFields(std::string_view text, std::multimap<std::string, std::string>* params) {
    while (!text.empty()) {
        const auto amp = text.find('&');
        std::string_view pair = text.substr(0, amp);
        const auto eq = pair.find('=');
        if (!pair.empty())
            params->emplace(Decode(pair.substr(0, eq)),
                            eq == std::string_view::npos ? "" : Decode(pair.substr(eq + 1)));
        if (amp == std::string_view::npos) break;
        text.remove_prefix(amp + 1);
    }
}

int ListenLoopback(int* port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(fd, 64) != 0 || ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        if (fd >= 0) ::close(fd);
        return -1;
    }
    *port = ntohs(addr.sin_port);
    return fd;
}

}  // namespace

TestWebServer::TestWebServer() : _scheme("http") {
    Start();
}

TestWebServer::TestWebServer(const std::string& cert, const std::string& key)
    : _tls(MakeServerTlsContext(cert, key)), _scheme("https") {
    if (!_tls) throw std::runtime_error("test server: unusable certificate " + cert);
    Start();
}

void TestWebServer::Start() {
    _handler = [](const Seen&) { return Reply{200, "ok"}; };
    _listen = ListenLoopback(&_port);
    if (_listen < 0 || ::pipe(_wake) != 0)
        throw std::runtime_error("test server: no free loopback port");
    _thread = std::thread([this] {
        for (;;) {
            pollfd fds[2] = {{_listen, POLLIN, 0}, {_wake[0], POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0 || (fds[1].revents & POLLIN)) return;
            const int c = ::accept4(_listen, nullptr, nullptr, SOCK_CLOEXEC);
            if (c < 0) continue;
            std::lock_guard lock(_mutex);
            if (_stopped) {
                ::close(c);
                return;
            }
            _open.push_back(c);
            _connections.emplace_back([this, c] { Serve(c); });
        }
    });
}

// One request a connection: a client that keeps its connection open would otherwise hold the
// server's stop for the whole keep-alive wait.
void TestWebServer::Serve(int fd) {
    TestSocket socket(fd);
    socket.SetTimeout(std::chrono::seconds(30));
    auto forget = [&] {
        std::lock_guard lock(_mutex);
        _open.erase(std::remove(_open.begin(), _open.end(), fd), _open.end());
    };
    if (_tls && !socket.StartTlsServer(_tls)) return forget();
    http::request_parser<http::string_body> parser;
    parser.body_limit(64 << 20);
    parser.eager(true);
    std::string bytes;
    std::size_t used = 0;
    while (!parser.is_done()) {
        if (socket.Receive(&bytes) <= 0) return forget();
        boost::beast::error_code ec;
        used += parser.put(boost::asio::buffer(bytes.data() + used, bytes.size() - used), ec);
        if (ec && ec != http::error::need_more) return forget();
    }
    const auto& message = parser.get();
    Seen seen;
    seen.method = std::string(message.method_string());
    seen.target = std::string(message.target());
    const auto mark = seen.target.find('?');
    seen.path = seen.target.substr(0, mark);
    if (mark != std::string::npos)
        AddFields(std::string_view(seen.target).substr(mark + 1), &seen.params);
    seen.body = message.body();
    seen.contentType = std::string(message[http::field::content_type]);
    if (seen.contentType.rfind("application/x-www-form-urlencoded", 0) == 0)
        AddFields(seen.body, &seen.params);
    Handler handler;
    {
        std::lock_guard lock(_mutex);
        _seen.push_back(seen);
        handler = _handler;
    }
    Reply reply = handler(seen);
    if (reply.delay.count() > 0) {
        std::unique_lock lock(_mutex);
        _stopping.wait_for(lock, reply.delay, [this] { return _stopped; });
    }
    const auto reason = http::obsolete_reason(static_cast<http::status>(reply.status));
    std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " " +
                      std::string(reason.data(), reason.size()) +
                      "\r\nContent-Type: " + reply.contentType +
                      "\r\nContent-Length: " + std::to_string(reply.body.size()) +
                      "\r\nConnection: close\r\n\r\n" + reply.body;
    socket.SendAll(out);
    socket.ShutdownSend();
    forget();
}

TestWebServer::~TestWebServer() {
    Stop();
    if (_tls) SSL_CTX_free(_tls);
}

void TestWebServer::Stop() {
    std::vector<std::thread> connections;
    {
        std::lock_guard lock(_mutex);
        if (_stopped) return;
        _stopped = true;
        for (int fd : _open) ::shutdown(fd, SHUT_RDWR);
    }
    _stopping.notify_all();
    if (_wake[1] >= 0) (void)::write(_wake[1], "x", 1);
    if (_thread.joinable()) _thread.join();
    {
        std::lock_guard lock(_mutex);
        connections.swap(_connections);
    }
    for (auto& t : connections) t.join();
    for (int fd : {_listen, _wake[0], _wake[1]})
        if (fd >= 0) ::close(fd);
    _listen = _wake[0] = _wake[1] = -1;
}

void TestWebServer::Handle(Handler handler) {
    std::lock_guard lock(_mutex);
    _handler = std::move(handler);
}

std::string TestWebServer::Url() const {
    return _scheme + "://127.0.0.1:" + std::to_string(_port);
}

std::vector<TestWebServer::Seen> TestWebServer::Requests() const {
    std::lock_guard lock(_mutex);
    return _seen;
}

GarbageServer::GarbageServer() {
    _listen = ListenLoopback(&_port);
    if (_listen < 0 || ::pipe(_wake) != 0)
        throw std::runtime_error("garbage server: no loopback port");
    _thread = std::thread([this] {
        for (;;) {
            pollfd fds[2] = {{_listen, POLLIN, 0}, {_wake[0], POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0 || (fds[1].revents & POLLIN)) return;
            const int c = ::accept(_listen, nullptr, nullptr);
            if (c < 0) continue;
            char buffer[512];
            (void)::recv(c, buffer, sizeof buffer, MSG_DONTWAIT);
            static constexpr char kNoise[] = "\x01\x02 this is not a web server \xff\xfe\r\n\r\n";
            (void)::send(c, kNoise, sizeof kNoise - 1, MSG_NOSIGNAL);
            ::close(c);
        }
    });
}

GarbageServer::~GarbageServer() {
    if (_wake[1] >= 0) (void)::write(_wake[1], "x", 1);
    // The join comes before the closes, so the thread never polls a closed descriptor.
    if (_thread.joinable()) _thread.join();
    for (int fd : {_listen, _wake[0], _wake[1]})
        if (fd >= 0) ::close(fd);
}

std::string GarbageServer::Url() const {
    return "http://127.0.0.1:" + std::to_string(_port);
}

}  // namespace mztest
