#include "server/http_server.h"

#include <netdb.h>
#include <sys/socket.h>

#include <fmt/format.h>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <new>
#include <thread>

#include "platform/core/log.h"
#include "server/client_address.h"
#include "server/connection_registry.h"
#include "server/http_session.h"
#include "server/refusal_log.h"
#include "server/request_router.h"
#include "server/tls_context.h"

namespace mz::server {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;
using engine::Log;

int DefaultThreads() {
    return static_cast<int>(std::max(2u, std::thread::hardware_concurrency()));
}

std::optional<std::string> ResolveHost(const std::string& host, std::string* error) {
    boost::system::error_code ec;
    const auto numeric = asio::ip::make_address(host, ec);
    if (!ec) return numeric.to_string();
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE;
    addrinfo* found = nullptr;
    const int status = getaddrinfo(host.c_str(), nullptr, &hints, &found);
    if (status != 0 || !found) {
        if (error) *error = "cannot resolve the host " + host + ": " + gai_strerror(status);
        return std::nullopt;
    }
    char text[NI_MAXHOST] = {};
    const int named = getnameinfo(found->ai_addr, found->ai_addrlen, text, sizeof text, nullptr, 0,
                                  NI_NUMERICHOST);
    freeaddrinfo(found);
    if (named != 0) {
        if (error) *error = "cannot resolve the host " + host;
        return std::nullopt;
    }
    return std::string(text);
}

struct HttpServer::Impl {
    Impl(LeaderboardService& service, HttpOptions o)
        : options(std::move(o)),
          threads(options.threads > 0 ? options.threads : DefaultThreads()),
          router(service, RouterOptions{options.trustedProxies, options.allowedOrigins}),
          clients(options.trustedProxies),
          registry(options.maxConnectionsPerAddress),
          io(threads),
          control(asio::make_strand(io)),
          acceptor(control),
          acceptPause(control),
          logTimer(control),
          graceTimer(control) {
        limits.requestTimeout = std::chrono::seconds(options.requestTimeoutSeconds);
        limits.keepAlive = std::chrono::seconds(options.keepAliveSeconds);
        limits.maxBodyBytes = options.maxBodyBytes;
        if (!options.certFile.empty())
            tls = std::make_unique<TlsContext>(options.certFile, options.keyFile);
    }

    const HttpOptions options;
    const int threads;
    RequestRouter router;
    ClientAddress clients;
    ConnectionRegistry registry;
    SessionLimits limits;
    std::unique_ptr<TlsContext> tls;
    // After what the connections use: handlers it still holds at the end go first.
    asio::io_context io;
    // The acceptor, its timers and the drain run their handlers on this strand: the workers run
    // the loop together, and these objects (and `draining`) are not safe to touch from two at once.
    asio::strand<asio::io_context::executor_type> control;
    tcp::acceptor acceptor;
    asio::steady_timer acceptPause;
    asio::steady_timer logTimer;
    asio::steady_timer graceTimer;
    std::atomic<bool> stopRequested{false};
    bool draining = false;  // on `control` only

    void Accept() {
        acceptor.async_accept(
            asio::make_strand(io), [this](boost::system::error_code ec, tcp::socket socket) {
                if (ec == asio::error::operation_aborted || draining) return;
                if (ec) {
                    // Out of descriptors (or a connection gone before it was taken): pause briefly
                    // rather than spin, then take connections again.
                    RefusalLog::Shared().Note(
                        "connections not accepted",
                        fmt::format("cannot accept a connection: {}", ec.message()));
                    acceptPause.expires_after(std::chrono::milliseconds(50));
                    acceptPause.async_wait([this](boost::system::error_code waited) {
                        if (!waited && !draining) Accept();
                    });
                    return;
                }
                Admit(std::move(socket));
                Accept();
            });
    }

    void Admit(tcp::socket socket) {
        boost::system::error_code ec;
        const auto endpoint = socket.remote_endpoint(ec);
        if (ec) return;
        socket.set_option(tcp::no_delay(true), ec);
        std::string peer = endpoint.address().to_string();
        auto slot = registry.Admit(AddressKey(peer).value_or(peer), clients.IsTrusted(peer));
        if (!slot) {
            RefusalLog::Shared().Note("connections refused over the per-address cap",
                                      fmt::format("connection from {} refused: it holds {} "
                                                  "connections already",
                                                  peer, options.maxConnectionsPerAddress));
            socket.close(ec);
            return;
        }
        try {
            if (tls)
                StartTlsSession(std::move(socket), peer, tls->Current(), router, limits,
                                std::move(slot));
            else
                StartPlainSession(std::move(socket), peer, router, limits, std::move(slot));
        } catch (const std::bad_alloc&) {
            RefusalLog::Shared().Note(
                "connections not accepted",
                fmt::format("connection from {} closed: no memory for it", peer));
        }
    }

    void FlushLogLater() {
        logTimer.expires_after(RefusalLog::kWindow);
        logTimer.async_wait([this](boost::system::error_code ec) {
            if (ec) return;
            RefusalLog::Shared().Flush();
            FlushLogLater();
        });
    }

    // On `control`.
    void BeginDrain() {
        if (draining) return;
        draining = true;
        boost::system::error_code ec;
        acceptor.close(ec);
        acceptPause.cancel();
        logTimer.cancel();
        graceTimer.expires_after(std::chrono::seconds(options.drainSeconds));
        graceTimer.async_wait([this](boost::system::error_code waited) {
            if (waited) return;  // every connection ended in time
            const std::size_t left = registry.Count();
            if (left > 0) Log::Info("stopping: dropping {} connections still open", left);
            registry.CloseAll();
            // A worker may still be inside the store; the loop ends once it is done.
            graceTimer.expires_after(std::chrono::seconds(1));
            graceTimer.async_wait([this](boost::system::error_code late) {
                if (!late) io.stop();
            });
        });
        registry.DrainAll([this] { asio::post(control, [this] { graceTimer.cancel(); }); });
    }
};

HttpServer::HttpServer(LeaderboardService& service, HttpOptions options)
    : _impl(std::make_unique<Impl>(service, std::move(options))) {}

// Defined here because the unique_ptr can delete Impl only where its type is complete.
HttpServer::~HttpServer() = default;

bool HttpServer::Run(const std::function<void(const std::string& url)>& listening,
                     std::string* error) {
    Impl& impl = *_impl;
    const HttpOptions& o = impl.options;
    if (impl.tls && !impl.tls->Reload(error)) return false;
    const auto address = ResolveHost(o.host, error);
    if (!address) return false;
    boost::system::error_code ec;
    const tcp::endpoint endpoint(asio::ip::make_address(*address, ec),
                                 static_cast<unsigned short>(o.port));
    auto& acceptor = impl.acceptor;
    if (!ec) acceptor.open(endpoint.protocol(), ec);
    if (!ec) acceptor.set_option(tcp::acceptor::reuse_address(true), ec);
    if (!ec) acceptor.bind(endpoint, ec);
    if (!ec) acceptor.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) {
        if (error)
            *error = "cannot listen on " + o.host + ":" + std::to_string(o.port) + " (" +
                     ec.message() + ")";
        return false;
    }
    if (impl.stopRequested) return true;
    const auto bound = acceptor.local_endpoint(ec);
    const std::string host = bound.address().is_v6() ? "[" + bound.address().to_string() + "]"
                                                     : bound.address().to_string();
    listening(std::string(impl.tls ? "https://" : "http://") + host + ":" +
              std::to_string(bound.port()));

    impl.Accept();
    impl.FlushLogLater();
    if (impl.stopRequested) asio::post(impl.control, [&impl] { impl.BeginDrain(); });
    std::vector<std::thread> workers;
    for (int i = 1; i < impl.threads; ++i) workers.emplace_back([&impl] { impl.io.run(); });
    impl.io.run();
    for (auto& w : workers) w.join();
    RefusalLog::Shared().Flush(true);
    return true;
}

void HttpServer::Stop() {
    Impl& impl = *_impl;
    impl.stopRequested = true;
    asio::post(impl.control, [&impl] { impl.BeginDrain(); });
}

void HttpServer::ReloadCertificate() {
    Impl& impl = *_impl;
    if (!impl.tls) {
        Log::Info("no certificate to reload: serving plain HTTP");
        return;
    }
    std::string error;
    if (impl.tls->Reload(&error))
        Log::Info("certificate {} reloaded for new connections", impl.options.certFile);
    else
        Log::Error("{}; keeping the certificate loaded before", error);
}

}  // namespace mz::server
