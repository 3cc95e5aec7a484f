#pragma once
// Serves the leaderboard's routes over HTTPS (or plain HTTP on a loopback address) until stopped.
//
// The transport only: it accepts, limits and routes (see http_session.h for the limits of one
// connection, request_router.h for methods, CORS and the client's address); the service answers.
// All network work is asynchronous on one event loop run by `threads` worker threads, so slow or
// idle clients hold no thread; a worker is busy only while the store answers a request.
//
// Stop() drains: no new connections; idle ones close at once, requests under way get their
// answers (with Connection: close) for up to `drainSeconds`, then whatever is left is dropped.
// An upload is acknowledged only after the store has made it durable, so a dropped one was never
// answered.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "server/leaderboard_service.h"

namespace mz::server {

struct HttpOptions {
    std::string host = "127.0.0.1";  // a numeric address or a name, bound as it resolves
    int port = 0;                    // 0: any free port
    std::string certFile;
    std::string keyFile;
    int threads = 0;  // workers running the event loop; 0: DefaultThreads()
    // The whole request (head and body) from its first byte, and the time an answer may take to
    // be read by the client.
    int requestTimeoutSeconds = 5;
    // How long a kept-alive connection may sit idle between requests.
    int keepAliveSeconds = 10;
    // How long a stop waits for requests under way.
    int drainSeconds = 5;
    // Open connections one address may hold (a trusted proxy is not capped); 0: no cap.
    int maxConnectionsPerAddress = 64;
    std::size_t maxBodyBytes = 8192;
    // Peers (a load balancer, a reverse proxy) whose X-Forwarded-For names the client: the limits
    // per address then count the client, not the proxy. Anyone else's header is ignored.
    std::vector<std::string> trustedProxies;
    // Origins ("https://game.example") whose pages may call the routes from a browser.
    std::vector<std::string> allowedOrigins;
};

// The worker count when none is given: one per core, at least two.
int DefaultThreads();

// The numeric address `host` resolves to (the first, as the server binds it); std::nullopt, with
// the reason in *error, when it resolves to none.
std::optional<std::string> ResolveHost(const std::string& host, std::string* error);

class HttpServer {
  public:
    HttpServer(LeaderboardService& service, HttpOptions options);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Binds, reports the URL it listens on, then serves until Stop() has drained. False (with a
    // message) when the certificate cannot be loaded or the address cannot be bound.
    bool Run(const std::function<void(const std::string& url)>& listening, std::string* error);
    // Safe from any thread, also before Run() has bound (Run then returns at once). Returns at
    // once; Run() returns when the drain is over.
    void Stop();
    // Loads the certificate and key files again for new connections (open ones keep theirs);
    // on failure the old ones stay, with an error line. Safe from any thread.
    void ReloadCertificate();

  private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace mz::server
