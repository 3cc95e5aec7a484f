#pragma once
// The engine's web requests: HTTPS (and plain HTTP to this machine only) that never block a frame.
//
//   auto& web = engine::WebClient::Current();          // the running engine's client
//   web.PostJson("https://collector.example/v1/events", R"([{"event":"level_start"}])",
//                [](const engine::WebResponse& r) {
//                    if (!r.Ok()) engine::Log::Error("Upload failed: {}", r.Describe());
//                });
//   web.Get(url, [](const engine::WebResponse& r) { ... r.status, r.body ... });
//   web.PostForm(url, {{"name", "Mia"}, {"score", "3"}}, completion);   // URL-encoded for you
//
// Rules:
// - Sending returns at once. The engine polls the client once a frame (in its input phase);
//   completions run there, on the main thread, inside Poll(). A poll never waits on the network.
// - Every request ends with exactly one completion, unless it is cancelled or the client is
//   destroyed first: then its completion never runs (it may point at things already gone). A
//   completion whose owner may die first captures an engine::Ref, not a raw pointer.
// - At most `maxInFlight` requests are on the wire; the rest wait in order in a queue.
// - Connect and total timeouts bound each request in real time (wall clock, whatever the game's
//   clock does). A response body over `maxResponseBytes` is a failure.
// - https:// verifies the server's certificate and host name against the system's trust store,
//   or against only the CA file given with the request (a self-hosted server). http:// is
//   refused unless the host is a loopback address (127.0.0.0/8, ::1, localhost). No redirects
//   are followed.
// - WebResponse::Ok() is a delivered response with a 2xx status; `error` says why a request
//   failed without one (refused, timeout, certificate, too large). A status outside 2xx is still
//   a delivered response: callers that need exactly 200 check `status`.
// - Main thread only. Completions may send further requests or cancel others.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/engine.h"

namespace engine {

enum class WebMethod { Get, Post };

struct WebRequest {
    WebMethod method = WebMethod::Get;
    std::string url;
    std::string body;
    std::string contentType;  // sent as the Content-Type header when not empty
    std::vector<std::pair<std::string, std::string>> headers;
    // PEM file of the CA(s) to trust instead of the system's store; empty: the system's store.
    std::string caFile;
};

struct WebResponse {
    long status = 0;  // HTTP status; 0 when no response arrived
    std::string body;
    std::string error;   // empty when a response arrived
    double seconds = 0;  // wall time from going on the wire to the end

    bool Delivered() const { return error.empty() && status != 0; }
    bool Ok() const { return Delivered() && status >= 200 && status < 300; }
    // "HTTP 404", or the transport error, for log lines.
    std::string Describe() const;
};

struct WebClientSettings {
    std::chrono::milliseconds connectTimeout{3000};
    std::chrono::milliseconds totalTimeout{6000};
    std::size_t maxInFlight = 4;
    std::size_t maxResponseBytes = 1 << 20;
    std::string userAgent = "mzfootball/0.1";
};

using WebRequestId = std::uint64_t;

class WebClient : public EngineSystem {
  public:
    using Completion = std::function<void(const WebResponse&)>;
    using Fields = std::vector<std::pair<std::string, std::string>>;

    WebClient();
    explicit WebClient(WebClientSettings settings);
    ~WebClient() override;
    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;

    // The running engine's client, created on first use.
    static WebClient& Current() { return Engine::Current().GetSystem<WebClient>(); }

    const WebClientSettings& Settings() const { return _settings; }
    // Applies to requests that go on the wire from now on.
    void SetSettings(WebClientSettings settings) { _settings = std::move(settings); }

    // Queues a request. A URL this client refuses (not http(s), plain HTTP to another machine)
    // completes with an error at the next poll, like any other failure.
    WebRequestId Send(WebRequest request, Completion completion);
    WebRequestId Get(std::string url, Completion completion, std::string caFile = {});
    WebRequestId PostForm(std::string url, const Fields& fields, Completion completion,
                          std::string caFile = {});
    WebRequestId PostJson(std::string url, std::string json, Completion completion,
                          std::string caFile = {});
    // Drops a queued or running request; its completion never runs. Unknown ids are ignored.
    void Cancel(WebRequestId id);
    void CancelAll();

    // Moves transfers along and runs the completions of finished requests. Never waits.
    void Poll();
    // At the end of a run, outside any frame: polls until every request (and any request their
    // completions send) has completed, or until `limit` has passed; false when some were left.
    bool Drain(std::chrono::milliseconds limit);
    // Requests not yet completed (queued and on the wire).
    std::size_t Pending() const;
    std::size_t InFlight() const;

    void OnInput() override { Poll(); }

    // Percent-encoding of everything but unreserved characters (letters, digits, - . _ ~).
    static std::string UrlEncode(std::string_view text);
    // name=value pairs joined by '&', both sides URL-encoded, in the given order.
    static std::string FormEncode(const Fields& fields);
    // Whether the URL's host is this machine (127.0.0.0/8, ::1, localhost).
    static bool IsLoopbackUrl(std::string_view url);
    // Why the client refuses this URL, or empty when it would send it.
    static std::string RefusalOf(std::string_view url);

  private:
    // A request from the queue to its completion; each platform's transfer derives from it with
    // what moves the bytes (libcurl's handle on the desktop, the page's fetch in the browser).
    struct Transfer {
        WebRequestId id = 0;
        WebRequest request;
        Completion completion;
        WebResponse response;
        std::size_t limit = 0;  // the largest body taken, as set when it went on the wire
        bool tooLarge = false;  // the body went over `limit`
        Transfer() = default;
        Transfer(const Transfer&) = delete;
        Transfer& operator=(const Transfer&) = delete;
        virtual ~Transfer() = default;
    };
    struct PlatformTransfer;  // web_client_desktop.cpp's or web_client_web.cpp's
    static std::unique_ptr<Transfer> NewTransfer();
    static PlatformTransfer& On(Transfer& transfer);
    // The error of a response whose body went over `limit` bytes.
    static std::string TooLargeError(std::size_t limit);
    struct UrlParts {
        std::string scheme;  // as written
        std::string host;
    };
    // Scheme and host as the transfers will see them; none for what is not an address at all.
    static std::optional<UrlParts> ParseUrl(std::string_view url);
    struct Done {
        WebRequestId id;
        WebResponse response;
        Completion completion;
    };

    void StartQueued();
    // Hands an allowed transfer to the platform (StartQueued refuses the others first); false, with
    // the reason in the transfer's response.error and nothing on the wire, when it could not be made.
    bool Start(std::unique_ptr<Transfer>& transfer);
    // Moves the transfers on the wire along and finishes those that ended.
    void Collect();
    void Finish(Transfer& transfer);

    WebClientSettings _settings;
    void* _multi = nullptr;  // the transfer engine's multi handle
    std::deque<std::unique_ptr<Transfer>> _queue;
    std::vector<std::unique_ptr<Transfer>> _running;
    std::deque<Done> _done;  // finished, completion not yet run
    WebRequestId _nextId = 0;
};

}  // namespace engine
