/*
 * Provides two loopback servers for client tests: an HTTP or HTTPS one that answers through a
 * handler set by the test, and a raw socket that answers with noise. Both bind a port picked by
 * the system while they are constructed, so Url() works at once, and both serve from a background
 * thread that the destructor stops and joins. In the web server one mutex guards the request list,
 * the handler and the stop flag, which the test and the server threads share.
 */
#include "support/test_web_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <httplib.h>

#include <stdexcept>

namespace mztest {

TestWebServer::TestWebServer() : _server(std::make_unique<httplib::Server>()), _scheme("http") {
    Start();
}

TestWebServer::TestWebServer(const std::string& cert, const std::string& key)
    : _server(std::make_unique<httplib::SSLServer>(cert.c_str(), key.c_str())), _scheme("https") {
    // Checked before Start(), so an unusable certificate throws while no thread is running yet.
    if (!_server->is_valid()) throw std::runtime_error("test server: unusable certificate " + cert);
    Start();
}

void TestWebServer::Start() {
    _handler = [](const Seen&) { return Reply{200, "ok"}; };
    auto serve = [this](const httplib::Request& req, httplib::Response& res) {
        Seen seen;
        seen.method = req.method;
        seen.path = req.path;
        seen.target = req.target;
        for (const auto& [k, v] : req.params) seen.params.emplace(k, v);
        seen.body = req.body;
        seen.contentType = req.get_header_value("Content-Type");
        Handler handler;
        {
            // The request is recorded before it is answered, and the handler is copied under the
            // lock but called outside it. A handler can therefore call Requests() or Handle()
            // without deadlock, and finds its own request in the list.
            std::lock_guard lock(_mutex);
            _seen.push_back(seen);
            handler = _handler;
        }
        Reply reply = handler(seen);
        if (reply.delay.count() > 0) {
            // Waiting releases the mutex, so other requests go on. The predicate also covers a
            // stop that came before the wait; the reply is then filled in without further delay.
            std::unique_lock lock(_mutex);
            _stopping.wait_for(lock, reply.delay, [this] { return _stopped; });
        }
        res.status = reply.status;
        res.set_content(reply.body, reply.contentType.c_str());
    };
    // One request a connection: a client that keeps its connection open would otherwise hold
    // the server's stop for the whole keep-alive wait.
    _server->set_keep_alive_max_count(1);
    // Only these two methods are routed: a PUT, for example, is neither recorded nor passed to the
    // handler.
    _server->Get(".*", serve);
    _server->Post(".*", serve);
    // Binding here and accepting on the thread makes the port known before the constructor
    // returns.
    _port = _server->bind_to_any_port("127.0.0.1");
    if (_port <= 0) throw std::runtime_error("test server: no free loopback port");
    _thread = std::thread([this] { _server->listen_after_bind(); });
    // A stop before the accept loop runs would be missed.
    while (!_server->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TestWebServer::~TestWebServer() { Stop(); }

void TestWebServer::Stop() {
    {
        std::lock_guard lock(_mutex);
        // A test may stop the server itself; the destructor's second call then ends here.
        if (_stopped) return;
        _stopped = true;
    }
    // Held replies must be released before the join, which would otherwise last until their delays
    // ran out.
    _stopping.notify_all();
    _server->stop();
    if (_thread.joinable()) _thread.join();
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
    _listen = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose; getsockname reads the chosen port back.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (_listen < 0 || ::bind(_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(_listen, 8) != 0 ||
        ::getsockname(_listen, reinterpret_cast<sockaddr*>(&addr), &len) != 0 || ::pipe(_wake) != 0)
        throw std::runtime_error("garbage server: no loopback port");
    _port = ntohs(addr.sin_port);
    _thread = std::thread([this] {
        for (;;) {
            // The poll has no timeout, so the pipe is what lets the destructor end an idle thread.
            pollfd fds[2] = {{_listen, POLLIN, 0}, {_wake[0], POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0 || (fds[1].revents & POLLIN)) return;
            const int c = ::accept(_listen, nullptr, nullptr);
            if (c < 0) continue;
            // Takes only what has already arrived, so a client that sends nothing cannot hold up
            // the loop.
            char buffer[512];
            (void)::recv(c, buffer, sizeof buffer, MSG_DONTWAIT);
            // Sent without the terminating zero. MSG_NOSIGNAL matters when the client has already
            // closed: SIGPIPE would end the test process.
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

std::string GarbageServer::Url() const { return "http://127.0.0.1:" + std::to_string(_port); }

}  // namespace mztest
