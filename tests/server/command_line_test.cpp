// mzleaderboard's command line, HTTPS and its connection limits, run as the real process.

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>

#include "server/server_process.h"
#include "support/test_certs.h"
#include "support/test_http_client.h"

namespace mz::server::testing {
namespace {

TEST(LeaderboardCommandLine, BadArgumentsExitWithTwo) {
    TempDir dir;
    const std::string db = (dir.Path() / "b.db").string();
    const std::string& cert = mztest::TestCerts::Shared().serverCert;
    const std::vector<std::vector<std::string>> cases{
        {},
        {"serve", "--host", "0.0.0.0", "--db", db},  // plain HTTP off loopback
        {"serve", "--host", "192.0.2.1", "--db", db},
        {"serve", "--host", "::ffff:192.0.2.1", "--db", db},  // not loopback once resolved
        {"serve", "--cert", cert, "--db", db},  // a certificate without its key
        {"serve", "--db", db, "--postgres", "host=/nowhere"},
        {"serve", "--port", "70000", "--db", db},
        {"serve", "--max-entries", "0", "--db", db},
        {"serve", "--bogus"},
        {"board", "create"},
        {"board"},
    };
    for (const auto& args : cases) {
        CommandResult r = RunLeaderboard(args);
        std::string line;
        for (const auto& a : args) line += a + " ";
        EXPECT_EQ(r.exitCode, 2) << line;
        EXPECT_FALSE(r.err.empty()) << line;
    }
}

TEST(LeaderboardCommandLine, FailuresToStartExitWithOne) {
    TempDir dir;
    std::ofstream(dir.Path() / "garbage.pem") << "not a certificate\n";
    const std::string garbage = (dir.Path() / "garbage.pem").string();
    const std::string db = (dir.Path() / "b.db").string();
    const std::vector<std::vector<std::string>> cases{
        {"serve", "--cert", garbage, "--key", garbage, "--db", db},
        {"serve", "--db", (dir.Path() / "garbage.pem" / "below.db").string()},
        {"board", "create", "Main", "--db", (dir.Path() / "garbage.pem" / "below.db").string()},
    };
    for (const auto& args : cases) {
        CommandResult r = RunLeaderboard(args);
        EXPECT_EQ(r.exitCode, 1) << args[0] << " " << args[1];
        EXPECT_TRUE(r.out.empty()) << r.out;
        EXPECT_NE(r.err.find("mzleaderboard: "), std::string::npos) << r.err;
    }
}

TEST(LeaderboardCommandLine, ServesHttpsWithTheGivenCertificate) {
    const auto& certs = mztest::TestCerts::Shared();
    TempDir dir;
    const std::string db = (dir.Path() / "b.db").string();
    ServerProcess server(
        {"--db", db, "--create", "--cert", certs.serverCert, "--key", certs.serverKey});
    ASSERT_TRUE(server.Ready());
    EXPECT_EQ(server.Url(), "https://127.0.0.1:" + std::to_string(server.Port()));

    mztest::TestHttpClient verified(server.Port());
    verified.UseTls(certs.caCert);
    auto res = verified.Get("/authorize");
    ASSERT_TRUE(res) << verified.Error();
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->body.size(), 32u);

    mztest::TestHttpClient plain(server.Port());
    plain.SetTimeout(std::chrono::seconds(5));
    EXPECT_FALSE(plain.Get("/authorize")) << "plain HTTP answered on the TLS port";
}

// The loopback rule holds for the address a name resolves to.
TEST(LeaderboardCommandLine, PlainHttpOnANameThatResolvesToLoopback) {
    TempDir dir;
    const std::string db = (dir.Path() / "b.db").string();
    ASSERT_EQ(RunLeaderboard({"board", "create", "Main", "--db", db}).exitCode, 0);
    ServerProcess server({"--db", db, "--host", "localhost"});
    ASSERT_TRUE(server.Ready());
    const std::string port = ":" + std::to_string(server.Port());
    EXPECT_TRUE(server.Url() == "http://127.0.0.1" + port || server.Url() == "http://[::1]" + port)
        << server.Url();
}

TEST(LeaderboardCommandLine, SlowClientsAreCutOff) {
    TempDir dir;
    ServerProcess server(
        {"--db", (dir.Path() / "b.db").string(), "--create", "--request-timeout", "1"});
    ASSERT_TRUE(server.Ready());
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(server.Port()));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // A request that stops halfway through its body.
    const std::string partial =
        "POST /entry/upload HTTP/1.1\r\nHost: 127.0.0.1\r\n"
        "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 200\r\n\r\npublicKey=";
    ASSERT_EQ(send(fd, partial.data(), partial.size(), 0), static_cast<ssize_t>(partial.size()));
    timeval guard{30, 0};  // the test's own bound, far beyond the server's
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &guard, sizeof guard);
    char buffer[512];
    ssize_t n;
    std::string answer;
    while ((n = recv(fd, buffer, sizeof buffer, 0)) > 0) answer.append(buffer, n);
    EXPECT_EQ(n, 0) << "the server kept the connection open";
    EXPECT_EQ(answer.find("200 OK"), std::string::npos) << answer;
    close(fd);
}

// Behind a trusted proxy each forwarded client has its own limit; from anyone else the header
// changes nothing.
TEST(LeaderboardCommandLine, AddressLimitsCountForwardedClientsOnlyFromTrustedProxies) {
    for (bool trusted : {true, false}) {
        TempDir dir;
        const std::string db = (dir.Path() / "b.db").string();
        CommandResult created = RunLeaderboard({"board", "create", "Main", "--db", db});
        ASSERT_EQ(created.exitCode, 0);
        const std::string key = created.out.substr(0, 32);
        std::vector<std::string> args{"--db", db, "--rate", "1"};  // an address: bursts of 20
        if (trusted) args.insert(args.end(), {"--trusted-proxy", "127.0.0.1"});
        ServerProcess server(args);
        ASSERT_TRUE(server.Ready());
        mztest::TestHttpClient client(server.Port());
        int refused = 0;
        for (int i = 0; i < 30; ++i) {
            const mztest::TestHttpClient::Headers from{
                {"X-Forwarded-For", "203.0.113.9, 198.51.100." + std::to_string(i)}};
            auto guid = client.Get("/authorize", from);
            ASSERT_TRUE(guid);
            if (guid->status == 429) {
                ++refused;
                continue;
            }
            auto res = client.Post("/entry/upload",
                                   "publicKey=" + key + "&username=P" + std::to_string(i) +
                                       "&score=1&extra=&userGuid=" + guid->body,
                                   "application/x-www-form-urlencoded", from);
            ASSERT_TRUE(res);
            if (res->status == 429) ++refused;
        }
        EXPECT_EQ(refused > 0, !trusted) << (trusted ? "trusted proxy" : "untrusted peer");
    }
}

}  // namespace
}  // namespace mz::server::testing
