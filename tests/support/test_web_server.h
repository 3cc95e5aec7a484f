#pragma once
// A scripted web server on a free loopback port for tests of the web client and the services
// built on it: plain HTTP, or HTTPS with a certificate of the test's choice. Every request is
// recorded and answered by the test's handler, on the server's own threads; a reply may be held
// back for a while (an unresponsive server) and is released early when the server stops.
//
//   mztest::TestWebServer server;                     // or TestWebServer(cert, key)
//   server.Handle([](const auto& seen) { return mztest::TestWebServer::Reply{200, "ok"}; });
//   client.Get(server.Url() + "/ping", ...);

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

typedef struct ssl_ctx_st SSL_CTX;

namespace mztest {

class TestWebServer {
  public:
    struct Seen {
        std::string method;
        std::string path;                                // without the query
        std::string target;                              // path and raw query as sent
        std::multimap<std::string, std::string> params;  // decoded query and form fields
        std::string body;
        std::string contentType;
    };
    struct Reply {
        int status = 200;
        std::string body;
        std::string contentType = "text/plain";
        std::chrono::milliseconds delay{0};
    };
    using Handler = std::function<Reply(const Seen&)>;

    TestWebServer();                                                 // plain HTTP
    TestWebServer(const std::string& cert, const std::string& key);  // HTTPS
    ~TestWebServer();
    TestWebServer(const TestWebServer&) = delete;
    TestWebServer& operator=(const TestWebServer&) = delete;

    // Replaces the handler (the default answers 200 "ok").
    void Handle(Handler handler);
    // "http://127.0.0.1:PORT" or "https://...".
    std::string Url() const;
    int Port() const { return _port; }
    std::vector<Seen> Requests() const;
    void Stop();

  private:
    void Start();
    void Serve(int fd);

    SSL_CTX* _tls = nullptr;
    std::string _scheme;
    int _listen = -1;
    int _wake[2] = {-1, -1};
    int _port = 0;
    std::thread _thread;
    std::vector<std::thread> _connections;
    std::vector<int> _open;  // connection descriptors, shut down at the stop
    mutable std::mutex _mutex;
    std::condition_variable _stopping;
    bool _stopped = false;
    Handler _handler;
    std::vector<Seen> _seen;
};

// A loopback port that takes connections and answers each with bytes that are not HTTP.
class GarbageServer {
  public:
    GarbageServer();
    ~GarbageServer();
    GarbageServer(const GarbageServer&) = delete;
    GarbageServer& operator=(const GarbageServer&) = delete;
    std::string Url() const;

  private:
    int _listen = -1;
    int _port = 0;
    int _wake[2] = {-1, -1};
    std::thread _thread;
};

}  // namespace mztest
