// What the web client does the same on the desktop and in the browser: the queue, the limits on
// requests in flight, the address rules, the completions and the encodings. The transfers
// themselves are web_client_desktop.cpp's (libcurl) or web_client_web.cpp's (the browser's fetch).
#include "platform/net/web_client.h"

#include <algorithm>
#include <cctype>
#include <thread>

#include "platform/core/log.h"
#include "platform/net/loopback_address.h"

namespace engine {

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    // std::tolower is undefined for negative values, which a plain char above 127 can be, hence
    // the cast.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

std::string WebResponse::Describe() const {
    if (!error.empty()) return error;
    return "HTTP " + std::to_string(status);
}

WebRequestId WebClient::Get(std::string url, Completion completion, std::string caFile) {
    WebRequest r;
    r.url = std::move(url);
    r.caFile = std::move(caFile);
    return Send(std::move(r), std::move(completion));
}

WebRequestId WebClient::PostForm(std::string url, const Fields& fields, Completion completion,
                                 std::string caFile) {
    WebRequest r;
    r.method = WebMethod::Post;
    r.url = std::move(url);
    // The fields are encoded now, so the caller's vector need not outlive this call.
    r.body = FormEncode(fields);
    r.contentType = "application/x-www-form-urlencoded";
    r.caFile = std::move(caFile);
    return Send(std::move(r), std::move(completion));
}

WebRequestId WebClient::PostJson(std::string url, std::string json, Completion completion,
                                 std::string caFile) {
    WebRequest r;
    r.method = WebMethod::Post;
    r.url = std::move(url);
    r.body = std::move(json);
    r.contentType = "application/json";
    r.caFile = std::move(caFile);
    return Send(std::move(r), std::move(completion));
}

WebClient::WebClient() : WebClient(WebClientSettings{}) {}

WebRequestId WebClient::Send(WebRequest request, Completion completion) {
    auto t = NewTransfer();
    t->id = ++_nextId;
    t->request = std::move(request);
    t->completion = std::move(completion);
    const WebRequestId id = t->id;
    _queue.push_back(std::move(t));
    // Queued requests go on the wire at the next poll, so that sending never costs a connect.
    return id;
}

void WebClient::StartQueued() {
    while (!_queue.empty() && _running.size() < std::max<std::size_t>(1, _settings.maxInFlight)) {
        auto t = std::move(_queue.front());
        _queue.pop_front();
        if (std::string refusal = RefusalOf(t->request.url); !refusal.empty()) {
            t->response.error = std::move(refusal);
            Finish(*t);
        } else if (Start(t))
            _running.push_back(std::move(t));
        else
            Finish(*t);
    }
}

// Leaves t emptied, to be destroyed by the caller. The completion is only stored, so no game code
// runs while Collect or StartQueued is working on the lists.
void WebClient::Finish(Transfer& t) {
    _done.push_back({t.id, std::move(t.response), std::move(t.completion)});
}

std::string WebClient::TooLargeError(std::size_t limit) {
    return "The response is larger than " + std::to_string(limit) + " bytes";
}

// Finished requests count until their completion is taken up, so Drain does not stop before those
// have run.
std::size_t WebClient::Pending() const {
    return _queue.size() + _running.size() + _done.size();
}

std::size_t WebClient::InFlight() const {
    return _running.size();
}

bool WebClient::IsLoopbackUrl(std::string_view url) {
    const auto parts = ParseUrl(url);
    return parts && IsLoopbackHostName(parts->host);
}

std::string WebClient::RefusalOf(std::string_view url) {
    const auto parts = ParseUrl(url);
    if (!parts) return "Not a web address: \"" + std::string(url) + "\"";
    const std::string scheme = Lower(parts->scheme);
    if (scheme == "https") return {};
    if (scheme == "http") {
        if (IsLoopbackHostName(parts->host)) return {};
        return "Plain HTTP is only allowed to this machine: \"" + std::string(url) + "\"";
    }
    return "Only http and https addresses are allowed: \"" + std::string(url) + "\"";
}

void WebClient::Poll() {
    StartQueued();
    if (!_running.empty()) {
        Collect();
        StartQueued();  // the slots just freed
    }
    // Completions run last, one at a time off the list: one may cancel another that is done too.
    while (!_done.empty()) {
        Done d = std::move(_done.front());
        _done.pop_front();
        if (!d.completion) continue;
        try {
            d.completion(d.response);
        } catch (const std::exception& ex) {
            Log::Error("{} (in the completion of a web request)", ex.what());
        } catch (...) {
            Log::Error("unknown exception (in the completion of a web request)");
        }
    }
}

// Polls at least once, even with a limit of 0. The limit is checked between polls, so a slow
// completion can overrun it; requests left over stay in their lists.
bool WebClient::Drain(std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    Poll();
    while (Pending() > 0 && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        Poll();
    }
    return Pending() == 0;
}

// Works on bytes: "é" in UTF-8 becomes "%C3%A9", and a space becomes "%20", not "+".
std::string WebClient::UrlEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        // As a signed char, a byte above 127 would give kHex a negative index.
        const auto c = static_cast<unsigned char>(ch);
        const bool unreserved = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                                (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' ||
                                c == '~';
        if (unreserved) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

std::string WebClient::FormEncode(const Fields& fields) {
    std::string out;
    for (const auto& [name, value] : fields) {
        // Each field adds at least its "=", so out is empty only before the first. {"a b", "1&2"}
        // gives "a%20b=1%262".
        if (!out.empty()) out += '&';
        out += UrlEncode(name);
        out += '=';
        out += UrlEncode(value);
    }
    return out;
}

}  // namespace engine
