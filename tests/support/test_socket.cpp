#include "support/test_socket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <mutex>

namespace mztest {

namespace {

// TLS writes go through OpenSSL's own send, which cannot pass MSG_NOSIGNAL: a peer gone away
// must fail the write, not end the test process.
void IgnoreBrokenPipes() {
    static std::once_flag once;
    std::call_once(once, [] { std::signal(SIGPIPE, SIG_IGN); });
}

}  // namespace

TestSocket::~TestSocket() {
    Close();
}

TestSocket::TestSocket(TestSocket&& other) noexcept {
    *this = std::move(other);
}

TestSocket& TestSocket::operator=(TestSocket&& other) noexcept {
    if (this != &other) {
        Close();
        std::swap(_fd, other._fd);
        std::swap(_ssl, other._ssl);
        std::swap(_clientContext, other._clientContext);
    }
    return *this;
}

bool TestSocket::Connect(const std::string& host, int port, const std::string& from) {
    Close();
    sockaddr_storage addr{};
    socklen_t len = 0;
    int family = AF_INET;
    auto* v4 = reinterpret_cast<sockaddr_in*>(&addr);
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&addr);
    if (inet_pton(AF_INET, host.c_str(), &v4->sin_addr) == 1) {
        v4->sin_family = AF_INET;
        v4->sin_port = htons(static_cast<uint16_t>(port));
        len = sizeof *v4;
    } else if (inet_pton(AF_INET6, host.c_str(), &v6->sin6_addr) == 1) {
        family = AF_INET6;
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(static_cast<uint16_t>(port));
        len = sizeof *v6;
    } else {
        return false;
    }
    _fd = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (_fd < 0) return false;
    if (!from.empty() && family == AF_INET) {
        sockaddr_in local{};
        local.sin_family = AF_INET;
        inet_pton(AF_INET, from.c_str(), &local.sin_addr);
        if (::bind(_fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
            Close();
            return false;
        }
    }
    int one = 1;
    setsockopt(_fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    SetTimeout(std::chrono::seconds(20));
    if (::connect(_fd, reinterpret_cast<sockaddr*>(&addr), len) != 0) {
        Close();
        return false;
    }
    return true;
}

bool TestSocket::StartTlsClient(const std::string& caFile, const std::string& host,
                                const std::string& tls12Suites) {
    IgnoreBrokenPipes();
    _clientContext = SSL_CTX_new(TLS_client_method());
    if (!_clientContext) return false;
    if (!tls12Suites.empty()) {
        SSL_CTX_set_max_proto_version(_clientContext, TLS1_2_VERSION);
        // Old suites sit at a lower security level than the default allows.
        SSL_CTX_set_security_level(_clientContext, 0);
        if (SSL_CTX_set_cipher_list(_clientContext, tls12Suites.c_str()) != 1) return false;
    }
    if (!caFile.empty()) {
        if (SSL_CTX_load_verify_locations(_clientContext, caFile.c_str(), nullptr) != 1)
            return false;
        SSL_CTX_set_verify(_clientContext, SSL_VERIFY_PEER, nullptr);
    }
    _ssl = SSL_new(_clientContext);
    if (!_ssl) return false;
    if (!caFile.empty()) {
        X509_VERIFY_PARAM* param = SSL_get0_param(_ssl);
        if (X509_VERIFY_PARAM_set1_ip_asc(param, host.c_str()) != 1)
            X509_VERIFY_PARAM_set1_host(param, host.c_str(), 0);
    }
    SSL_set_fd(_ssl, _fd);
    return SSL_connect(_ssl) == 1;
}

bool TestSocket::StartTlsServer(SSL_CTX* context) {
    IgnoreBrokenPipes();
    _ssl = SSL_new(context);
    if (!_ssl) return false;
    SSL_set_fd(_ssl, _fd);
    return SSL_accept(_ssl) == 1;
}

void TestSocket::SetTimeout(std::chrono::milliseconds timeout) {
    if (_fd < 0) return;
    timeval tv{static_cast<time_t>(timeout.count() / 1000),
               static_cast<suseconds_t>(timeout.count() % 1000 * 1000)};
    setsockopt(_fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    setsockopt(_fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
}

bool TestSocket::SendAll(std::string_view bytes) {
    while (!bytes.empty()) {
        long n = _ssl ? SSL_write(_ssl, bytes.data(), static_cast<int>(bytes.size()))
                      : ::send(_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

long TestSocket::Receive(std::string* out, std::size_t max) {
    char buffer[16384];
    const std::size_t want = std::min(max, sizeof buffer);
    long n;
    if (_ssl) {
        n = SSL_read(_ssl, buffer, static_cast<int>(want));
        if (n <= 0) {
            const int error = SSL_get_error(_ssl, static_cast<int>(n));
            return error == SSL_ERROR_ZERO_RETURN ? 0 : -1;
        }
    } else {
        n = ::recv(_fd, buffer, want, 0);
    }
    if (n > 0) out->append(buffer, static_cast<std::size_t>(n));
    return n;
}

void TestSocket::ShutdownSend() {
    if (_fd >= 0) ::shutdown(_fd, SHUT_WR);
}

void TestSocket::Close() {
    if (_ssl) {
        SSL_free(_ssl);
        _ssl = nullptr;
    }
    if (_clientContext) {
        SSL_CTX_free(_clientContext);
        _clientContext = nullptr;
    }
    if (_fd >= 0) {
        ::close(_fd);
        _fd = -1;
    }
}

SSL_CTX* MakeServerTlsContext(const std::string& cert, const std::string& key) {
    SSL_CTX* context = SSL_CTX_new(TLS_server_method());
    if (!context) return nullptr;
    if (SSL_CTX_use_certificate_chain_file(context, cert.c_str()) != 1 ||
        SSL_CTX_use_PrivateKey_file(context, key.c_str(), SSL_FILETYPE_PEM) != 1) {
        SSL_CTX_free(context);
        return nullptr;
    }
    return context;
}

}  // namespace mztest
