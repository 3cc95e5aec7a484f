// The leaderboard server's HTTP engine as a client meets it, byte by byte: strict parsing,
// pipelining, methods, CORS, connection limits, TLS settings and the certificate reload.

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <thread>

#include "server/raw_http.h"
#include "server/server_process.h"
#include "support/test_certs.h"

namespace mz::server::testing {
namespace {

using namespace std::chrono_literals;

// A server over a fresh SQLite file with one board, its limits off.
class HttpEngineTest : public ::testing::Test {
  protected:
    void Start(std::vector<std::string> extra = {}) {
        const std::string db = (_dir.Path() / "b.db").string();
        if (_key.empty()) {
            CommandResult created = RunLeaderboard({"board", "create", "Main", "--db", db});
            ASSERT_EQ(created.exitCode, 0) << created.err;
            _key = created.out.substr(0, 32);
        }
        std::vector<std::string> args{"--db", db, "--rate", "0"};
        args.insert(args.end(), extra.begin(), extra.end());
        _server = std::make_unique<ServerProcess>(args);
        ASSERT_TRUE(_server->Ready());
        mztest::TestHttpClient client(_server->Port());
        auto guid = client.Get("/authorize");
        ASSERT_TRUE(guid && guid->status == 200);
        _guid = guid->body;
    }
    std::string FetchTarget() const {
        return "/get?publicKey=" + _key + "&userGuid=" + _guid + "&isInAscendingOrder=false";
    }
    static std::string Get(const std::string& target, const std::string& headers = {},
                           const std::string& method = "GET") {
        return method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + headers + "\r\n";
    }

    TempDir _dir;
    std::string _key;
    std::string _guid;
    std::unique_ptr<ServerProcess> _server;
};

TEST_F(HttpEngineTest, StrictParsingRefusesAmbiguousRequests) {
    Start();
    const std::string upload =
        "POST /entry/upload HTTP/1.1\r\nHost: a\r\n"
        "Content-Type: application/x-www-form-urlencoded\r\n";
    std::string manyHeaders;
    for (int i = 0; i < 65; ++i) manyHeaders += "X-H" + std::to_string(i) + ": 1\r\n";
    const std::vector<std::tuple<const char*, std::string, int>> cases{
        {"a good request", Get("/authorize"), 200},
        {"two Content-Length", upload + "Content-Length: 3\r\nContent-Length: 3\r\n\r\na=1", 400},
        {"signed Content-Length", upload + "Content-Length: +3\r\n\r\na=1", 400},
        {"Content-Length and chunked",
         upload + "Content-Length: 3\r\nTransfer-Encoding: chunked\r\n\r\n3\r\na=1\r\n0\r\n\r\n",
         400},
        {"folded header line", Get("/authorize", "X-A: 1\r\n  folded\r\n"), 400},
        {"header line without a colon", Get("/authorize", "NoColon\r\n"), 400},
        {"space before the colon", Get("/authorize", "X-A : 1\r\n"), 400},
        {"not HTTP", "\x16\x03\x01 hello\r\n\r\n", 400},
        {"65 header lines", Get("/authorize", manyHeaders), 431},
        {"a 9 KB header", Get("/authorize", "X-Big: " + std::string(9000, 'b') + "\r\n"), 431},
        {"body over the limit", upload + "Content-Length: 9000\r\n\r\n" + std::string(9000, 'p'),
         413},
        {"chunked body over the limit",
         upload + "Transfer-Encoding: chunked\r\n\r\n2328\r\n" + std::string(9000, 'p') +
             "\r\n0\r\n\r\n",
         413},
        {"an unknown method", Get("/get", {}, "BREW"), 405},
    };
    for (const auto& [what, bytes, status] : cases) {
        auto answers = AnswersIn(
            Converse(_server->Port(), bytes + Get("/authorize", "Connection: close\r\n")));
        ASSERT_FALSE(answers.empty()) << what;
        EXPECT_EQ(answers[0].status, status) << what;
        if (status == 400 || status == 431 || status == 413) {
            // The stream cannot be trusted past a refused request: nothing after it is read.
            EXPECT_EQ(answers.size(), 1u) << what;
            EXPECT_EQ(answers[0].Header("Connection"), "close") << what;
        }
    }
}

TEST_F(HttpEngineTest, PipelinedRequestsAreAnsweredInOrder) {
    Start();
    const std::string bytes = UploadRequest(_key, _guid, "First", 1) +
                              UploadRequest(_key, _guid, "Second", 2) + Get(FetchTarget()) +
                              Get("/nowhere") + Get(FetchTarget(), "Connection: close\r\n");
    auto answers = AnswersIn(Converse(_server->Port(), bytes));
    ASSERT_EQ(answers.size(), 5u);
    EXPECT_EQ(answers[0].status, 200);
    EXPECT_EQ(answers[1].status, 200);
    EXPECT_EQ(answers[2].status, 200);
    EXPECT_NE(answers[2].body.find("\"Second\""), std::string::npos) << answers[2].body;
    EXPECT_EQ(answers[3].status, 404);
    EXPECT_EQ(answers[4].body, answers[2].body);
    // A client that stops sending after its request still gets its answer.
    auto halfClosed =
        AnswersIn(Converse(_server->Port(), UploadRequest(_key, _guid, "Third", 3), 5s, true));
    ASSERT_EQ(halfClosed.size(), 1u);
    EXPECT_EQ(halfClosed[0].status, 200);
}

TEST_F(HttpEngineTest, BodiesArriveWholeUpToTheLimit) {
    Start();
    const auto form = [&](const std::string& name, std::size_t size) {
        std::string body = "publicKey=" + _key + "&username=" + name +
                           "&score=1&extra=&userGuid=" + _guid + "&pad=";
        body.resize(std::max(size, body.size()), 'p');
        return body;
    };
    const std::string head =
        "POST /entry/upload HTTP/1.1\r\nHost: a\r\n"
        "Content-Type: application/x-www-form-urlencoded\r\n";
    const std::string exact = form("Exact", 8192);
    const std::string chunked = form("Chunked", 300);
    const std::vector<std::pair<std::string, std::string>> cases{
        {"Exact", head + "Content-Length: 8192\r\n\r\n" + exact},
        {"Chunked", head + "Transfer-Encoding: chunked\r\n\r\n64\r\n" + chunked.substr(0, 100) +
                        "\r\n64\r\n" + chunked.substr(100, 100) + "\r\n64\r\n" +
                        chunked.substr(200) + "\r\n0\r\n\r\n"},
    };
    for (const auto& [name, bytes] : cases) {
        // Each twice on one connection: the second body must not carry the first's bytes.
        auto answers = AnswersIn(
            Converse(_server->Port(), bytes + bytes + Get(FetchTarget(), "Connection: close\r\n")));
        ASSERT_EQ(answers.size(), 3u) << name;
        EXPECT_EQ(answers[0].status, 200) << name;
        EXPECT_EQ(answers[1].status, 200) << name;
        EXPECT_NE(answers[2].body.find("\"" + name + "\""), std::string::npos) << answers[2].body;
    }
}

TEST_F(HttpEngineTest, MethodsAnswerWithoutSideEffects) {
    Start();
    const std::string bytes =
        Get(FetchTarget(), {}, "HEAD") + Get("/authorize", {}, "HEAD") + Get("/entry/upload") +
        Get(FetchTarget(), {}, "DELETE") + Get("/get", {}, "OPTIONS") +
        Get(FetchTarget(), "Range: bytes=0-1\r\n") + Get(FetchTarget(), "Connection: close\r\n");
    auto answers = AnswersIn(Converse(_server->Port(), bytes), {true});
    ASSERT_EQ(answers.size(), 7u);
    EXPECT_EQ(answers[0].status, 200);  // HEAD of the fetch: its length, no body
    EXPECT_TRUE(answers[0].body.empty());
    EXPECT_EQ(answers[0].Header("Content-Length"), std::to_string(answers[6].body.size()));
    EXPECT_EQ(answers[1].status, 405);  // HEAD /authorize would mint an identity
    EXPECT_EQ(answers[1].Header("Allow"), "GET, OPTIONS");
    EXPECT_EQ(answers[2].status, 405);
    EXPECT_EQ(answers[2].Header("Allow"), "POST, OPTIONS");
    EXPECT_EQ(answers[3].status, 405);
    EXPECT_EQ(answers[3].Header("Allow"), "GET, HEAD, OPTIONS");
    EXPECT_EQ(answers[4].status, 204);
    EXPECT_EQ(answers[4].Header("Allow"), "GET, HEAD, OPTIONS");
    EXPECT_EQ(answers[4].Header("Access-Control-Allow-Origin"), "");
    EXPECT_EQ(answers[5].status, 200);  // Range is ignored: the whole answer
    EXPECT_EQ(answers[5].body, answers[6].body);
}

TEST_F(HttpEngineTest, CorsAnswersOnlyTheAllowedOrigins) {
    Start({"--allow-origin", "https://play.example", "--allow-origin", "http://127.0.0.1:8080"});
    const std::string preflight =
        "Origin: https://play.example\r\n"
        "Access-Control-Request-Method: POST\r\n"
        "Access-Control-Request-Headers: content-type\r\n";
    const std::string bytes = Get("/entry/upload", preflight, "OPTIONS") +
                              Get(FetchTarget(), "Origin: http://127.0.0.1:8080\r\n") +
                              Get(FetchTarget(), "Origin: https://evil.example\r\n") +
                              Get("/entry/upload",
                                  "Origin: https://evil.example\r\n"
                                  "Access-Control-Request-Method: POST\r\nConnection: close\r\n",
                                  "OPTIONS");
    auto answers = AnswersIn(Converse(_server->Port(), bytes));
    ASSERT_EQ(answers.size(), 4u);
    EXPECT_EQ(answers[0].status, 204);
    EXPECT_EQ(answers[0].Header("Access-Control-Allow-Origin"), "https://play.example");
    EXPECT_EQ(answers[0].Header("Access-Control-Allow-Methods"), "POST, OPTIONS");
    EXPECT_EQ(answers[0].Header("Access-Control-Allow-Headers"), "Content-Type");
    EXPECT_EQ(answers[0].Header("Vary"), "Origin");
    EXPECT_EQ(answers[1].status, 200);
    EXPECT_EQ(answers[1].Header("Access-Control-Allow-Origin"), "http://127.0.0.1:8080");
    EXPECT_EQ(answers[1].Header("Vary"), "Origin");
    EXPECT_EQ(answers[2].status, 200);
    EXPECT_EQ(answers[2].Header("Access-Control-Allow-Origin"), "");
    EXPECT_EQ(answers[3].Header("Access-Control-Allow-Origin"), "");
    EXPECT_EQ(answers[3].Header("Access-Control-Allow-Methods"), "");
}

TEST_F(HttpEngineTest, IdleAndCrowdingConnectionsAreClosed) {
    Start({"--keep-alive", "1", "--max-connections-per-address", "3"});
    // A kept-alive connection left idle is closed after --keep-alive.
    mztest::TestSocket kept;
    ASSERT_TRUE(kept.Connect("127.0.0.1", _server->Port()));
    ASSERT_TRUE(kept.SendAll(Get(FetchTarget())));
    std::string bytes;
    while (AnswersIn(bytes).empty() && kept.Receive(&bytes) > 0) {
    }
    ASSERT_EQ(AnswersIn(bytes).size(), 1u);
    EXPECT_TRUE(ClosedWithin(kept, 5s));

    // Three connections from one address are held; a fourth is closed at once, and another
    // address is served meanwhile.
    std::vector<mztest::TestSocket> crowd(4);
    for (auto& s : crowd) ASSERT_TRUE(s.Connect("127.0.0.1", _server->Port(), "127.0.0.2"));
    EXPECT_TRUE(ClosedWithin(crowd[3], 3s));
    auto other = AnswersIn(Converse(_server->Port(), Get(FetchTarget(), "Connection: close\r\n")));
    ASSERT_EQ(other.size(), 1u);
    EXPECT_EQ(other[0].status, 200);
    // Once one of them goes, the address may connect again (as soon as the server has seen it
    // go).
    crowd[0].Close();
    std::size_t answered = 0;
    for (int attempt = 0; attempt < 50 && answered == 0; ++attempt) {
        std::this_thread::sleep_for(100ms);
        mztest::TestSocket again;
        ASSERT_TRUE(again.Connect("127.0.0.1", _server->Port(), "127.0.0.2"));
        again.SetTimeout(2s);
        if (!again.SendAll(Get(FetchTarget(), "Connection: close\r\n"))) continue;
        std::string answer;
        while (again.Receive(&answer) > 0) {
        }
        answered = AnswersIn(answer).size();
    }
    EXPECT_EQ(answered, 1u);
}

TEST(HttpEngineTls, ForwardSecretAeadSuitesOnlyAndAReloadKeepsConnections) {
    const auto& certs = mztest::TestCerts::Shared();
    TempDir dir;
    ServerProcess server({"--db", (dir.Path() / "b.db").string(), "--create", "--cert",
                          certs.serverCert, "--key", certs.serverKey});
    ASSERT_TRUE(server.Ready());
    const std::vector<std::pair<std::string, bool>> suites{
        {"ECDHE-RSA-AES128-GCM-SHA256", true},
        {"ECDHE-RSA-CHACHA20-POLY1305", true},
        {"AES128-GCM-SHA256", false},     // no forward secrecy
        {"ECDHE-RSA-AES128-SHA", false},  // CBC with SHA-1
        {"AES256-SHA256", false},
    };
    for (const auto& [suite, accepted] : suites) {
        mztest::TestSocket socket;
        ASSERT_TRUE(socket.Connect("127.0.0.1", server.Port()));
        EXPECT_EQ(socket.StartTlsClient(certs.caCert, "127.0.0.1", suite), accepted) << suite;
    }

    // SIGHUP loads the certificate again; an open connection goes on being served.
    mztest::TestSocket open;
    ASSERT_TRUE(open.Connect("127.0.0.1", server.Port()));
    ASSERT_TRUE(open.StartTlsClient(certs.caCert, "127.0.0.1"));
    auto ask = [&](mztest::TestSocket& s) {
        if (!s.SendAll("GET /authorize HTTP/1.1\r\nHost: a\r\n\r\n")) return 0;
        std::string bytes;
        while (AnswersIn(bytes).empty() && s.Receive(&bytes) > 0) {
        }
        auto answers = AnswersIn(bytes);
        return answers.empty() ? 0 : answers[0].status;
    };
    EXPECT_EQ(ask(open), 200);
    server.Signal(SIGHUP);
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(ask(open), 200);
    mztest::TestSocket fresh;
    ASSERT_TRUE(fresh.Connect("127.0.0.1", server.Port()));
    ASSERT_TRUE(fresh.StartTlsClient(certs.caCert, "127.0.0.1"));
    EXPECT_EQ(ask(fresh), 200);
    EXPECT_EQ(server.Stop(), 0);
}

TEST(HttpEngineTls, AnExpiredCertificateIsReportedAtStart) {
    const auto& certs = mztest::TestCerts::Shared();
    TempDir dir;
    const std::string db = (dir.Path() / "b.db").string();
    ASSERT_EQ(RunLeaderboard({"board", "create", "Main", "--db", db}).exitCode, 0);
    CommandResult r = RunLeaderboardFor(2, {"serve", "--port", "0", "--db", db, "--cert",
                                            certs.expiredCert, "--key", certs.expiredKey});
    EXPECT_NE(r.out.find("listening on https://"), std::string::npos) << r.out << r.err;
    EXPECT_NE(r.err.find("expired on Jan  2 00:00:00 2020 GMT"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace mz::server::testing
