/*
 * Serves the leaderboard over HTTP, or over HTTPS when a certificate file is given. The routes
 * pass the request and the client's address to the service and copy its Reply into the response;
 * they run on pool threads, so the service is called from several at once. Run() sets the server
 * up, binds, reports the URL and blocks until the loop ends, while Stop() ends it from another
 * thread. The two work together through the atomics `stopRequested` and `running`.
 */
#include "server/http_server.h"

#include <httplib.h>
#include <arpa/inet.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "platform/core/log.h"

namespace mz::server {

using engine::Log;

// Makes no name lookup: besides the exact text "localhost" only numeric addresses can pass, and
// any other name gives false. For IPv4 the whole block with 127 as its top byte counts.
bool IsLoopbackHost(const std::string& host) {
    if (host == "localhost") return true;
    in_addr v4{};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    if (inet_pton(AF_INET6, host.c_str(), &v6) == 1) return IN6_IS_ADDR_LOOPBACK(&v6);
    return false;
}

struct HttpServer::Impl {
    Impl(LeaderboardService& s, HttpOptions o) : service(s), options(std::move(o)) {}
    // Held by reference, so the service must outlive the server.
    LeaderboardService& service;
    HttpOptions options;
    std::unique_ptr<httplib::Server> server;
    std::atomic<bool> stopRequested{false};
    std::atomic<bool> running{false};

    // The client's address: the peer, or the address a trusted proxy says it forwarded for (the
    // last one in the header, the one that proxy added).
    std::string ClientAddress(const httplib::Request& req) const {
        const auto& proxies = options.trustedProxies;
        // Any client can send this header, so it counts only when the peer itself is in the list.
        // The comparison is by text: an entry has to be spelled just as the library reports the
        // peer.
        if (std::find(proxies.begin(), proxies.end(), req.remote_addr) == proxies.end() ||
            !req.has_header("X-Forwarded-For"))
            return req.remote_addr;
        std::string forwarded = req.get_header_value("X-Forwarded-For");
        std::string_view last = forwarded;
        if (auto comma = last.rfind(','); comma != std::string_view::npos)
            last = last.substr(comma + 1);
        while (!last.empty() && last.front() == ' ') last.remove_prefix(1);
        while (!last.empty() && last.back() == ' ') last.remove_suffix(1);
        // A header "a, b" ends up as "b"; one with nothing after the last comma falls back to the
        // peer.
        return last.empty() ? req.remote_addr : std::string(last);
    }

    static void Answer(httplib::Response& res, const Reply& reply) {
        res.status = reply.status;
        res.set_header("Cache-Control", "no-store");
        res.set_content(reply.body, reply.contentType);
    }

    void Route(httplib::Server& s) {
        s.Get("/authorize", [this](const httplib::Request& req, httplib::Response& res) {
            Answer(res, service.Authorize(ClientAddress(req)));
        });
        s.Get("/get", [this](const httplib::Request& req, httplib::Response& res) {
            // The raw query, decoded by the service: repeated or broken fields are refused there.
            std::string_view target = req.target;
            auto mark = target.find('?');
            std::string_view query =
                mark == std::string_view::npos ? std::string_view{} : target.substr(mark + 1);
            Answer(res, service.Fetch(query, ClientAddress(req)));
        });
        s.Post("/entry/upload", [this](const httplib::Request& req, httplib::Response& res) {
            Answer(res, service.Upload(req.get_header_value("Content-Type"), req.body,
                                       ClientAddress(req)));
        });
        s.set_exception_handler(
            [](const httplib::Request& req, httplib::Response& res, std::exception_ptr ep) {
                std::string what = "unknown error";
                try {
                    if (ep) std::rethrow_exception(ep);
                } catch (const std::exception& e) {
                    what = e.what();
                } catch (...) {
                }
                // The exception's text goes to the log only; the client gets a fixed line.
                Log::Error("{} 500: {}", req.path, what);
                Answer(res, Reply{500, "internal error\n"});
            });
        s.set_error_handler([](const httplib::Request&, httplib::Response& res) {
            // The library also calls this for error statuses the service chose itself, so a body
            // already set is kept.
            if (!res.body.empty()) return;
            const char* text = res.status == 404   ? "no such route\n"
                               : res.status == 413 ? "request too large\n"
                                                   : "bad request\n";
            res.set_content(text, "text/plain; charset=utf-8");
        });
    }
};

HttpServer::HttpServer(LeaderboardService& service, HttpOptions options)
    : _impl(std::make_unique<Impl>(service, std::move(options))) {
    const HttpOptions& o = _impl->options;
    // The TLS server loads both files in its constructor and does not throw if that fails; Run()
    // finds out through is_valid().
    if (!o.certFile.empty())
        _impl->server = std::make_unique<httplib::SSLServer>(o.certFile.c_str(), o.keyFile.c_str());
    else
        _impl->server = std::make_unique<httplib::Server>();
}

// Defined here because the unique_ptr can delete Impl only where its type is complete.
HttpServer::~HttpServer() = default;

bool HttpServer::Run(const std::function<void(const std::string& url)>& listening,
                     std::string* error) {
    Impl& impl = *_impl;
    const HttpOptions& o = impl.options;
    const bool tls = !o.certFile.empty();
    httplib::Server& s = *impl.server;
    if (!s.is_valid()) {
        if (error) *error = "cannot load the certificate " + o.certFile + " and key " + o.keyFile;
        return false;
    }
    // With no count set, 4 cores give max(16, 8) = 16 threads and 12 cores give 24. An unknown
    // core count is reported as 0 and gives 16.
    int threads = o.threads > 0
                      ? o.threads
                      : static_cast<int>(std::max(16u, 2 * std::thread::hardware_concurrency()));
    // The library takes ownership of the returned pool.
    s.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
    s.set_read_timeout(o.requestTimeoutSeconds, 0);
    s.set_write_timeout(o.requestTimeoutSeconds, 0);
    s.set_keep_alive_timeout(o.requestTimeoutSeconds);
    s.set_keep_alive_max_count(1000);
    s.set_payload_max_length(o.maxBodyBytes);
    s.set_tcp_nodelay(true);
    if (o.host.find(':') != std::string::npos) s.set_address_family(AF_INET6);
    impl.Route(s);

    // Raised before binding, so that an early Stop() waits for the loop. `done` lowers it on every
    // way out, which frees a waiting Stop() when Run() gives up.
    impl.running = true;
    struct Done {
        std::atomic<bool>& flag;
        ~Done() { flag = false; }
    } done{impl.running};
    int port = o.port;
    // Port 0 asks for any free port. Both branches then use 0 to mean failure.
    if (port == 0) {
        port = s.bind_to_any_port(o.host);
        if (port < 0) port = 0;
    } else if (!s.bind_to_port(o.host, port)) {
        port = 0;
    }
    if (port == 0) {
        if (error) *error = "cannot listen on " + o.host + ":" + std::to_string(o.port);
        return false;
    }
    if (impl.stopRequested) return true;
    // An IPv6 address needs brackets in a URL, or its colons would run into the port.
    std::string host = o.host.find(':') != std::string::npos ? "[" + o.host + "]" : o.host;
    listening(std::string(tls ? "https://" : "http://") + host + ":" + std::to_string(port));
    // Checked again, as a stop may have come in during the callback.
    if (impl.stopRequested) return true;
    bool ok = s.listen_after_bind();
    // A loop that ends after a requested stop is not a failure, whatever the library returned.
    if (!ok && !impl.stopRequested) {
        if (error) *error = "the listening socket failed";
        return false;
    }
    return true;
}

// Must not be called from the `listening` callback: the loop starts only after that returns, so
// the wait would never end.
void HttpServer::Stop() {
    Impl& impl = *_impl;
    // Set before waiting, so that Run() can leave at its next check. It is not lowered again: a
    // later Run() returns without serving.
    impl.stopRequested = true;
    // Run() may be between binding and listening: wait until the loop runs, then end it.
    while (impl.running) {
        // The library's stop() does nothing before the loop runs, so calling it too early would
        // lose the request.
        if (impl.server->is_running()) {
            impl.server->stop();
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace mz::server
