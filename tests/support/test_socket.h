#pragma once
// A blocking TCP connection on loopback for tests, plain or TLS (OpenSSL directly), with a
// bound on every wait: the test client and the scripted web server are built on it.

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

typedef struct ssl_st SSL;
typedef struct ssl_ctx_st SSL_CTX;

namespace mztest {

class TestSocket {
  public:
    TestSocket() = default;
    explicit TestSocket(int fd) : _fd(fd) {}
    ~TestSocket();
    TestSocket(TestSocket&& other) noexcept;
    TestSocket& operator=(TestSocket&& other) noexcept;

    // Connects to `host`:`port` (numeric), from `from` when given (any 127.x source address);
    // false on failure.
    bool Connect(const std::string& host, int port, const std::string& from = {});
    // Client TLS over the connected socket, verifying the server against `caFile` for `host`
    // (no verification with an empty caFile). With `tls12Suites`, only TLS 1.2 with those
    // suites is offered. False when the handshake fails.
    bool StartTlsClient(const std::string& caFile, const std::string& host,
                        const std::string& tls12Suites = {});
    // Server TLS over an accepted socket with the given context.
    bool StartTlsServer(SSL_CTX* context);

    void SetTimeout(std::chrono::milliseconds timeout);
    bool SendAll(std::string_view bytes);
    // Up to `max` bytes into *out (appended); 0 at the end, -1 on error or timeout.
    long Receive(std::string* out, std::size_t max = 16384);
    // Stops sending (the peer sees the end of the request stream).
    void ShutdownSend();
    void Close();
    int Fd() const { return _fd; }
    bool Open() const { return _fd >= 0; }

  private:
    int _fd = -1;
    SSL* _ssl = nullptr;
    SSL_CTX* _clientContext = nullptr;
};

// A server-side TLS context for the certificate and key files; nullptr when unusable.
SSL_CTX* MakeServerTlsContext(const std::string& cert, const std::string& key);

}  // namespace mztest
