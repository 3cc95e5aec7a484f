#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/engine.h"
#include "platform/net/web_client.h"
#include "support/test_certs.h"
#include "support/test_web_server.h"

namespace {

using namespace engine;
using namespace std::chrono_literals;
using mztest::TestWebServer;

// Polls like a frame loop (a millisecond between frames) until the condition holds; the wall
// limit only keeps a broken client from hanging the suite. Returns the number of polls.
int PollUntil(WebClient& web, const std::function<bool()>& done, std::chrono::seconds limit = 10s) {
    const auto until = std::chrono::steady_clock::now() + limit;
    int polls = 0;
    while (!done() && std::chrono::steady_clock::now() < until) {
        web.Poll();
        ++polls;
        if (!done()) std::this_thread::sleep_for(1ms);
    }
    return polls;
}

// Turns the callback style into a blocking call. The result stays empty if no completion came
// within PollUntil's default limit, so callers check has_value() before reading it.
std::optional<WebResponse> Fetch(WebClient& web, WebRequest request) {
    std::optional<WebResponse> got;
    web.Send(std::move(request), [&](const WebResponse& r) { got = r; });
    PollUntil(web, [&] { return got.has_value(); });
    return got;
}

WebRequest GetOf(std::string url, std::string caFile = {}) {
    WebRequest r;
    r.url = std::move(url);
    r.caFile = std::move(caFile);
    return r;
}

// Encoding works on bytes, not characters: the two UTF-8 bytes C3 A9 become %C3%A9. A space
// becomes %20 rather than the plus sign, and a real plus becomes %2B, so the two cannot be
// confused on decoding.
TEST(WebClientEncoding, UnreservedCharactersStayAndEverythingElseIsPercentEncoded) {
    struct Case {
        const char* text;
        const char* encoded;
    };
    const Case cases[] = {
        {"Mia638412345678901234", "Mia638412345678901234"},
        {"a-b.c_d~e", "a-b.c_d~e"},
        {"two words", "two%20words"},
        {"a&b=c+d?e/f#g%", "a%26b%3Dc%2Bd%3Fe%2Ff%23g%25"},
        {"{\"Gender\":\"Male\"}", "%7B%22Gender%22%3A%22Male%22%7D"},
        {"Jos\xc3\xa9", "Jos%C3%A9"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(WebClient::UrlEncode(c.text), c.encoded) << c.text;
    // The & and = that join pairs stay literal while the & inside a value becomes %26. Without
    // that, "a&b" would reach the server as a value "a" and a stray field "b". Pairs keep the
    // order they were given in.
    EXPECT_EQ(WebClient::FormEncode({{"publicKey", "k y"}, {"score", "3"}, {"extra", "a&b"}}),
              "publicKey=k%20y&score=3&extra=a%26b");
}

TEST(WebClientAddresses, PlainHttpOnlyToThisMachine) {
    struct Case {
        const char* url;
        bool sent;
    };
    const Case cases[] = {
        {"https://board.example/get", true},
        {"HTTPS://Board.Example:8443/entry/upload", true},
        {"http://127.0.0.1:8080/get", true},
        {"http://127.1.2.3/get", true},
        {"http://localhost:9000/", true},
        {"http://[::1]:9000/", true},
        {"http://board.example/get", false},
        {"http://127.0.0.1.board.example/get", false},
        {"http://10.0.0.1/get", false},
        {"ftp://127.0.0.1/file", false},
        {"file:///etc/passwd", false},
        {"not a url", false},
        {"", false},
    };
    // RefusalOf gives the reason for refusing as text, so an empty result means the address may be
    // used.
    for (const auto& c : cases) EXPECT_EQ(WebClient::RefusalOf(c.url).empty(), c.sent) << c.url;
}

TEST(WebClient, GetAndBothPostFormsReachTheServerAndCompleteInsidePoll) {
    TestWebServer server;
    server.Handle([](const TestWebServer::Seen& s) {
        return TestWebServer::Reply{200, s.method + " " + s.target + " " + s.body};
    });
    WebClient web;
    const auto mainThread = std::this_thread::get_id();
    std::vector<WebResponse> got;
    auto keep = [&](const WebResponse& r) {
        EXPECT_EQ(std::this_thread::get_id(), mainThread);
        got.push_back(r);
    };
    web.Get(server.Url() + "/get?x=1", keep);
    web.PostForm(server.Url() + "/form", {{"name", "Mia Lee"}, {"score", "3"}}, keep);
    web.PostJson(server.Url() + "/json", R"([{"event":"start"}])", keep);
    EXPECT_TRUE(got.empty()) << "sending never completes at once";
    EXPECT_EQ(web.Pending(), 3u);
    PollUntil(web, [&] { return got.size() == 3; });
    ASSERT_EQ(got.size(), 3u);
    std::vector<std::string> bodies;
    for (const auto& r : got) {
        EXPECT_TRUE(r.Ok()) << r.Describe();
        bodies.push_back(r.body);
    }
    std::sort(bodies.begin(), bodies.end());
    EXPECT_EQ(bodies,
              (std::vector<std::string>{"GET /get?x=1 ", "POST /form name=Mia%20Lee&score=3",
                                        "POST /json [{\"event\":\"start\"}]"}));
    const auto seen = server.Requests();
    ASSERT_EQ(seen.size(), 3u);
    for (const auto& s : seen) {
        if (s.path == "/form") {
            EXPECT_EQ(s.contentType, "application/x-www-form-urlencoded");
        }
        if (s.path == "/json") {
            EXPECT_EQ(s.contentType, "application/json");
        }
    }
    EXPECT_EQ(web.Pending(), 0u);
}

TEST(WebClient, FailuresArriveAsCompletionsWithAReason) {
    TestWebServer server;
    server.Handle([](const TestWebServer::Seen& s) {
        if (s.path == "/missing") return TestWebServer::Reply{404, "no such board"};
        if (s.path == "/huge") return TestWebServer::Reply{200, std::string(5000, 'x')};
        if (s.path == "/slow") return TestWebServer::Reply{200, "late", "text/plain", 5000ms};
        return TestWebServer::Reply{200, "ok"};
    });
    mztest::GarbageServer garbage;
    // A port that was free a moment ago: nothing listens there any more.
    std::string closed;
    {
        // The server lives only for this block. Its destructor gives the port up before any
        // request is made, while the address stays in closed.
        TestWebServer gone;
        closed = gone.Url();
    }
    WebClientSettings settings;
    // Both limits sit below what the handler does: 5000 bytes against 4096, and a reply held for
    // 5000 ms against 400 ms.
    settings.maxResponseBytes = 4096;
    settings.totalTimeout = 400ms;
    WebClient web(settings);

    struct Case {
        std::string url;
        long status;
        const char* errorPart;  // nullptr: delivered
    };
    const Case cases[] = {
        {server.Url() + "/missing", 404, nullptr},
        {server.Url() + "/huge", 0, "larger than 4096 bytes"},
        {server.Url() + "/slow", 0, "timed out"},
        {closed + "/get", 0, ""},
        {garbage.Url() + "/get", 0, ""},
        {"http://board.example/get", 0, "Plain HTTP is only allowed to this machine"},
    };
    for (const auto& c : cases) {
        const auto r = Fetch(web, GetOf(c.url));
        ASSERT_TRUE(r.has_value()) << c.url;
        // Ok and Delivered are different questions. A 404 was delivered, with its status and body
        // kept, yet is not Ok; a request that got no usable answer has status 0 and an error text
        // instead.
        EXPECT_FALSE(r->Ok()) << c.url;
        EXPECT_EQ(r->status, c.status) << c.url;
        if (c.errorPart) {
            EXPECT_FALSE(r->error.empty()) << c.url;
            EXPECT_NE(r->error.find(c.errorPart), std::string::npos) << c.url << ": " << r->error;
            // The part of an oversized reply that had already arrived must not be handed over as
            // if it were the body.
            EXPECT_TRUE(r->body.empty()) << c.url;
        } else {
            EXPECT_TRUE(r->Delivered()) << c.url;
            EXPECT_EQ(r->body, "no such board");
            EXPECT_EQ(r->Describe(), "HTTP 404");
        }
    }
}

TEST(WebClient, PollsGoOnWhileTheServerHoldsItsAnswer) {
    TestWebServer server;
    server.Handle([](const TestWebServer::Seen&) {
        return TestWebServer::Reply{200, "late", "text/plain", 1500ms};
    });
    WebClient web;
    bool done = false;
    web.Get(server.Url() + "/slow", [&](const WebResponse& r) {
        EXPECT_TRUE(r.Ok()) << r.Describe();
        done = true;
    });
    // A poll that waited on the network would get through only a handful of frames in 1.5 s.
    const int polls = PollUntil(web, [&] { return done; });
    EXPECT_TRUE(done);
    // The reply is held for 1500 ms and a round sleeps about 1 ms, so well over 100 polls are
    // expected. Even a slow machine averaging nearly 15 ms a round still passes.
    EXPECT_GT(polls, 100);
}

TEST(WebClient, AtMostTheConfiguredNumberOnTheWireTheRestQueuedInOrder) {
    TestWebServer server;
    server.Handle([](const TestWebServer::Seen& s) {
        return TestWebServer::Reply{200, s.path, "text/plain", 100ms};
    });
    WebClientSettings settings;
    settings.maxInFlight = 2;
    WebClient web(settings);
    std::vector<std::string> order;
    for (int i = 0; i < 6; ++i)
        web.Get(server.Url() + "/" + std::to_string(i),
                [&](const WebResponse& r) { order.push_back(r.body); });
    std::size_t most = 0;
    PollUntil(web, [&] {
        most = std::max(most, web.InFlight());
        return order.size() == 6;
    });
    EXPECT_EQ(most, 2u);
    ASSERT_EQ(order.size(), 6u);
    // Queued requests leave the queue in order: the server sees them two by two.
    const auto seen = server.Requests();
    ASSERT_EQ(seen.size(), 6u);
    std::vector<std::string> firstTwo{seen[0].path, seen[1].path},
        lastTwo{seen[4].path, seen[5].path};
    std::sort(firstTwo.begin(), firstTwo.end());
    std::sort(lastTwo.begin(), lastTwo.end());
    EXPECT_EQ(firstTwo, (std::vector<std::string>{"/0", "/1"}));
    EXPECT_EQ(lastTwo, (std::vector<std::string>{"/4", "/5"}));
}

TEST(WebClient, CancelledOrOutlivedRequestsNeverComplete) {
    TestWebServer server;
    server.Handle([](const TestWebServer::Seen&) {
        return TestWebServer::Reply{200, "ok", "text/plain", 200ms};
    });
    int completions = 0;
    {
        WebClient web;
        const auto running =
            web.Get(server.Url() + "/a", [&](const WebResponse&) { ++completions; });
        web.Poll();  // on the wire
        const auto queued =
            web.Get(server.Url() + "/b", [&](const WebResponse&) { ++completions; });
        web.Cancel(running);
        web.Cancel(queued);
        web.Cancel(12345);
        EXPECT_EQ(web.Pending(), 0u);
        // A completion may chain the next request, and this one is left running at destruction.
        bool first = false;
        web.Get(server.Url() + "/c", [&](const WebResponse&) {
            first = true;
            web.Get(server.Url() + "/d", [&](const WebResponse&) { ++completions; });
        });
        PollUntil(web, [&] { return first; });
        EXPECT_TRUE(first);
        EXPECT_EQ(web.Pending(), 1u);
    }
    EXPECT_EQ(completions, 0);
}

TEST(WebClient, DrainingAtTheEndOfARunWaitsForChainedRequestsUpToItsLimit) {
    TestWebServer server;
    server.Handle([](const TestWebServer::Seen& s) {
        return TestWebServer::Reply{200, "ok", "text/plain", s.path == "/stuck" ? 5000ms : 50ms};
    });
    WebClient web;
    bool second = false;
    web.Get(server.Url() + "/first", [&](const WebResponse&) {
        // This request does not exist when Drain begins. Drain must look at what is pending again
        // after each completion, or it would return before /second is done.
        web.Get(server.Url() + "/second", [&](const WebResponse& r) { second = r.Ok(); });
    });
    EXPECT_TRUE(web.Drain(10s));
    EXPECT_TRUE(second);
    web.Get(server.Url() + "/stuck", [](const WebResponse&) {});
    // At its limit Drain gives up and returns false without dropping the request: /stuck is held
    // for 5000 ms against 200 ms here, and still counts as pending.
    EXPECT_FALSE(web.Drain(200ms));
    EXPECT_EQ(web.Pending(), 1u);
}

TEST(WebClient, TheEngineRunsCompletionsInItsFrames) {
    TestWebServer server;
    Engine engine;
    std::optional<std::uint64_t> frame;
    // The request goes to the current client, and the test never polls it itself. A completion can
    // only come from the engine's own step.
    WebClient::Current().Get(server.Url() + "/ping", [&](const WebResponse& r) {
        EXPECT_TRUE(r.Ok()) << r.Describe();
        // The frame number is read inside the callback, so the later check for at least 1 shows
        // that it ran within a counted frame.
        frame = engine.TimeData().frameCount;
    });
    const auto until = std::chrono::steady_clock::now() + 10s;
    while (!frame && std::chrono::steady_clock::now() < until) {
        engine.Step();
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_TRUE(frame.has_value());
    EXPECT_GE(*frame, 1u);
}

TEST(WebClient, HttpsTrustsOnlyAVerifiedCertificateForTheHost) {
    const auto& certs = mztest::TestCerts::Shared();
    TestWebServer good(certs.serverCert, certs.serverKey);
    TestWebServer untrusted(certs.untrustedCert, certs.untrustedKey);
    TestWebServer otherHost(certs.otherHostCert, certs.otherHostKey);
    struct Case {
        const char* name;
        std::string url;
        std::string caFile;
        bool ok;
    };
    // Reaches the same server by name, so its certificate has to be valid for localhost as well as
    // for the host in its own Url.
    const std::string goodLocalhost = "https://localhost:" + std::to_string(good.Port());
    const Case cases[] = {
        {"our CA", good.Url() + "/get", certs.caCert, true},
        {"our CA, by name", goodLocalhost + "/get", certs.caCert, true},
        {"system store only", good.Url() + "/get", "", false},
        {"self-signed", untrusted.Url() + "/get", certs.caCert, false},
        {"another host's certificate", otherHost.Url() + "/get", certs.caCert, false},
        {"missing CA file", good.Url() + "/get", certs.dir + "/none.crt", false},
    };
    // One client serves all cases, so a CA file accepted for one request must not loosen the check
    // of the next. The missing CA file has to fail too, although the same server was accepted
    // earlier.
    WebClient web;
    for (const auto& c : cases) {
        const auto r = Fetch(web, GetOf(c.url, c.caFile));
        ASSERT_TRUE(r.has_value()) << c.name;
        EXPECT_EQ(r->Ok(), c.ok) << c.name << ": " << r->Describe();
        if (!c.ok) {
            EXPECT_FALSE(r->error.empty()) << c.name;
        }
    }
    // Only the two accepted cases may show up here. The certificate is judged before the request
    // is written, so nothing of a refused request reaches the server.
    EXPECT_EQ(good.Requests().size(), 2u) << "a refused handshake sends no request";
    EXPECT_TRUE(untrusted.Requests().empty());
    EXPECT_TRUE(otherHost.Requests().empty());
}

}  // namespace
