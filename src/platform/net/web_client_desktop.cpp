// The web client's transfers on the desktop: libcurl's multi interface, driven by the polls.
#include "platform/net/web_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <mutex>
#include <optional>
#include <stdexcept>

#include "platform/core/log.h"

namespace engine {

namespace {

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            throw std::runtime_error("The web client could not initialise its transfer engine");
    });
}

// Scheme and host through the transfer engine's own URL parser, so that what is checked is what
// it will connect to.
}  // namespace

std::optional<WebClient::UrlParts> WebClient::ParseUrl(std::string_view url) {
    CURLU* u = curl_url();
    if (!u) return std::nullopt;
    const std::string text(url);
    std::optional<UrlParts> out;
    if (curl_url_set(u, CURLUPART_URL, text.c_str(), 0) == CURLUE_OK) {
        char* scheme = nullptr;
        char* host = nullptr;
        if (curl_url_get(u, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
            curl_url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK)
            out = UrlParts{scheme, host};
        curl_free(scheme);
        curl_free(host);
    }
    curl_url_cleanup(u);
    return out;
}

struct WebClient::PlatformTransfer final : Transfer {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::array<char, CURL_ERROR_SIZE> errorText{};
    std::chrono::steady_clock::time_point started;

    ~PlatformTransfer() override {
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
    }

    static std::size_t Write(char* data, std::size_t size, std::size_t count, void* self) {
        auto* t = static_cast<PlatformTransfer*>(self);
        const std::size_t n = size * count;
        if (t->response.body.size() + n > t->limit) {
            t->tooLarge = true;
            return 0;  // aborts the transfer
        }
        t->response.body.append(data, n);
        return n;
    }
};

std::unique_ptr<WebClient::Transfer> WebClient::NewTransfer() {
    return std::make_unique<PlatformTransfer>();
}

WebClient::PlatformTransfer& WebClient::On(Transfer& transfer) {
    return static_cast<PlatformTransfer&>(transfer);
}

WebClient::WebClient(WebClientSettings settings) : _settings(std::move(settings)) {
    GlobalInit();
    _multi = curl_multi_init();
    if (!_multi) throw std::runtime_error("The web client could not create its transfer set");
}

WebClient::~WebClient() {
    CancelAll();
    curl_multi_cleanup(static_cast<CURLM*>(_multi));
}

void WebClient::Cancel(WebRequestId id) {
    std::erase_if(_queue, [id](const auto& t) { return t->id == id; });
    std::erase_if(_done, [id](const Done& d) { return d.id == id; });
    for (auto it = _running.begin(); it != _running.end(); ++it) {
        if ((*it)->id != id) continue;
        curl_multi_remove_handle(static_cast<CURLM*>(_multi), On(**it).easy);
        _running.erase(it);
        break;
    }
}

void WebClient::CancelAll() {
    _queue.clear();
    _done.clear();
    for (auto& t : _running) curl_multi_remove_handle(static_cast<CURLM*>(_multi), On(*t).easy);
    _running.clear();
}

bool WebClient::Start(std::unique_ptr<Transfer>& transfer) {
    PlatformTransfer* t = &On(*transfer);
    t->easy = curl_easy_init();
    if (!t->easy) {
        t->response.error = "The web client could not create a transfer";
        return false;
    }
    CURL* e = t->easy;
    const auto& r = t->request;
    t->limit = _settings.maxResponseBytes;
    curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!r.caFile.empty()) {
        curl_easy_setopt(e, CURLOPT_CAINFO, r.caFile.c_str());
        curl_easy_setopt(e, CURLOPT_CAPATH, nullptr);  // that CA only, not the system's as well
    }
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(_settings.connectTimeout.count()));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(_settings.totalTimeout.count()));
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE,
                     static_cast<curl_off_t>(_settings.maxResponseBytes));
    curl_easy_setopt(e, CURLOPT_USERAGENT, _settings.userAgent.c_str());
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &PlatformTransfer::Write);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText.data());
    curl_easy_setopt(e, CURLOPT_PRIVATE, t);
    if (r.method == WebMethod::Post) {
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, r.body.c_str());
    }
    if (!r.contentType.empty())
        t->headers = curl_slist_append(t->headers, ("Content-Type: " + r.contentType).c_str());
    for (const auto& [name, value] : r.headers)
        t->headers = curl_slist_append(t->headers, fmt::format("{}: {}", name, value).c_str());
    // No "Expect: 100-continue" round trip for larger bodies.
    t->headers = curl_slist_append(t->headers, "Expect:");
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
    if (curl_multi_add_handle(static_cast<CURLM*>(_multi), e) != CURLM_OK) {
        t->response.error = "The web client could not start a transfer";
        return false;
    }
    t->started = std::chrono::steady_clock::now();
    return true;
}

void WebClient::Collect() {
    auto* multi = static_cast<CURLM*>(_multi);
    int still = 0;
    curl_multi_perform(multi, &still);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        CURL* easy = msg->easy_handle;
        const CURLcode code = msg->data.result;
        auto it = std::find_if(_running.begin(), _running.end(),
                               [easy](const auto& t) { return On(*t).easy == easy; });
        if (it == _running.end()) continue;
        PlatformTransfer& t = On(**it);
        t.response.seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t.started).count();
        if (code == CURLE_OK) {
            long status = 0;
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
            t.response.status = status;
        } else {
            t.response.status = 0;
            t.response.body.clear();
            if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
                t.response.error = TooLargeError(t.limit);
            else
                t.response.error = t.errorText[0] ? std::string(t.errorText.data())
                                                  : std::string(curl_easy_strerror(code));
        }
        curl_multi_remove_handle(multi, easy);
        Finish(t);
        _running.erase(it);
    }
}

}  // namespace engine
