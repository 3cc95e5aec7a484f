#pragma once
// Serves the leaderboard's routes over HTTPS (or plain HTTP on a loopback address) until stopped.

#include <functional>
#include <string>
#include <vector>

#include "server/leaderboard_service.h"

namespace mz::server {

struct HttpOptions {
    std::string host = "127.0.0.1";
    int port = 0;  // 0: any free port
    std::string certFile;
    std::string keyFile;
    int threads = 0;  // 0: a default from the core count
    // Seconds a client may take to send (or read) each part of a request before the connection
    // is dropped; also how long an idle kept-alive connection is held.
    int requestTimeoutSeconds = 5;
    std::size_t maxBodyBytes = 8192;
    // Peers (a load balancer, a reverse proxy) whose X-Forwarded-For names the client: the limits
    // per address then count the client, not the proxy. Anyone else's header is ignored.
    std::vector<std::string> trustedProxies;
};

// True for 127.0.0.0/8, ::1 and "localhost".
bool IsLoopbackHost(const std::string& host);

class HttpServer {
public:
    HttpServer(LeaderboardService& service, HttpOptions options);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Binds, reports the URL it listens on, then serves until Stop(). False (with a message)
    // when the certificate cannot be loaded or the address cannot be bound.
    bool Run(const std::function<void(const std::string& url)>& listening, std::string* error);
    // Safe from any thread, also before Run() has bound.
    void Stop();

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace mz::server
