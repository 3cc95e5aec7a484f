// The web client's transfers in the browser: the page's own requests (emscripten's fetch), which
// run beside the game and report back between frames; the polls only collect what has ended.
// The browser decides a few things the desktop client sets itself: it checks certificates
// against its own trust store (a request's CA file is not used), it sends its own user agent, it
// has one timeout for the whole request, and it follows redirects within what the page's origin
// rules allow. Cross-origin services must answer the page's origin (mzleaderboard --allow-origin).
#include <emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>

#include "platform/core/log.h"
#include "platform/net/web_client.h"

// The page's script inline below is JavaScript, which the C++ layout would break (a regular
// expression's spaces), so this file keeps its own layout.
// clang-format off
namespace engine {

struct WebClient::PlatformTransfer final : Transfer {
    emscripten_fetch_t* fetch = nullptr;
    std::vector<std::string> headerText;  // the fetch's header list points into these
    std::vector<const char*> headerList;
    double timeoutMs = 0;
    double startedMs = 0;
    bool ended = false;

    ~PlatformTransfer() override {
        // Closing a running fetch aborts it; its callbacks never run after this.
        if (fetch) emscripten_fetch_close(fetch);
    }

    static PlatformTransfer& Of(emscripten_fetch_t* f) { return *static_cast<PlatformTransfer*>(f->userData); }

    static void Ended(emscripten_fetch_t* f) {
        PlatformTransfer& t = Of(f);
        t.ended = true;
        t.response.seconds = (emscripten_get_now() - t.startedMs) / 1000.0;
        const auto status = static_cast<long>(f->status);
        if (t.tooLarge || f->numBytes > t.limit) {
            t.response.error = TooLargeError(t.limit);
        } else if (status == 0) {
            t.response.error = t.response.seconds * 1000.0 >= t.timeoutMs - 1
                                   ? "The request timed out after " + std::to_string(static_cast<long>(t.timeoutMs)) + " ms"
                                   : std::string("The request failed (no response; refused, offline or not allowed for this page)");
        } else {
            t.response.status = status;
            t.response.body.assign(f->data ? f->data : "", static_cast<std::size_t>(f->numBytes));
        }
        emscripten_fetch_close(f);
        t.fetch = nullptr;
    }

    static void Progress(emscripten_fetch_t* f) {
        PlatformTransfer& t = Of(f);
        if (f->totalBytes > t.limit || f->dataOffset + f->numBytes > t.limit) t.tooLarge = true;
    }
};

std::unique_ptr<WebClient::Transfer> WebClient::NewTransfer() { return std::make_unique<PlatformTransfer>(); }

WebClient::PlatformTransfer& WebClient::On(Transfer& transfer) { return static_cast<PlatformTransfer&>(transfer); }

WebClient::WebClient(WebClientSettings settings) : _settings(std::move(settings)) {}

WebClient::~WebClient() { CancelAll(); }

std::optional<WebClient::UrlParts> WebClient::ParseUrl(std::string_view url) {
    // The browser's own address parser, so that what is checked is what it will connect to.
    const std::string text(url);
    char* parsed = reinterpret_cast<char*>(EM_ASM_INT(
        {
            try {
                const u = new URL(UTF8ToString($0));
                const out = u.protocol.replace(/:$/, "") + "\n" + u.hostname;
                const size = lengthBytesUTF8(out) + 1;
                const p = _malloc(size);
                stringToUTF8(out, p, size);
                return p;
            } catch (e) {
                return 0;
            }
        },
        text.c_str()));
    if (!parsed) return std::nullopt;
    const std::string both(parsed);
    std::free(parsed);
    const auto cut = both.find('\n');
    if (cut == std::string::npos || cut + 1 >= both.size()) return std::nullopt;
    return UrlParts{both.substr(0, cut), both.substr(cut + 1)};
}

void WebClient::Cancel(WebRequestId id) {
    std::erase_if(_queue, [id](const auto& t) { return t->id == id; });
    std::erase_if(_done, [id](const Done& d) { return d.id == id; });
    std::erase_if(_running, [id](const auto& t) { return t->id == id; });
}

void WebClient::CancelAll() {
    _queue.clear();
    _done.clear();
    _running.clear();
}

bool WebClient::Start(std::unique_ptr<Transfer>& transfer) {
    PlatformTransfer* t = &On(*transfer);
    const WebRequest& r = t->request;
    t->limit = _settings.maxResponseBytes;
    t->timeoutMs = static_cast<double>(_settings.totalTimeout.count());
    if (!r.contentType.empty()) {
        t->headerText.push_back("Content-Type");
        t->headerText.push_back(r.contentType);
    }
    for (const auto& [name, value] : r.headers) {
        t->headerText.push_back(name);
        t->headerText.push_back(value);
    }
    for (const std::string& s : t->headerText) t->headerList.push_back(s.c_str());
    t->headerList.push_back(nullptr);

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, r.method == WebMethod::Post ? "POST" : "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.onsuccess = &PlatformTransfer::Ended;
    attr.onerror = &PlatformTransfer::Ended;
    attr.onprogress = &PlatformTransfer::Progress;
    attr.userData = t;
    attr.timeoutMSecs = static_cast<unsigned long>(_settings.totalTimeout.count());
    attr.requestHeaders = t->headerList.data();
    if (r.method == WebMethod::Post) {
        attr.requestData = r.body.data();
        attr.requestDataSize = r.body.size();
    }
    t->startedMs = emscripten_get_now();
    t->fetch = emscripten_fetch(&attr, r.url.c_str());
    if (!t->fetch) {
        t->response.error = "The web client could not start a request";
        return false;
    }
    return true;
}

void WebClient::Collect() {
    for (auto it = _running.begin(); it != _running.end();) {
        PlatformTransfer& t = On(**it);
        if (!t.ended && t.tooLarge) {
            // Over the limit while still arriving: stop it now rather than take the rest.
            emscripten_fetch_close(t.fetch);
            t.fetch = nullptr;
            t.ended = true;
            t.response.error = TooLargeError(t.limit);
        }
        if (!t.ended) {
            ++it;
            continue;
        }
        Finish(t);
        it = _running.erase(it);
    }
}

}  // namespace engine
// clang-format on
