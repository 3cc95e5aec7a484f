// mzleaderboard's command line, HTTPS and its connection limits, run as the real process.

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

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
        {"serve", "--cert", cert, "--db", db},                // a certificate without its key
        {"serve", "--db", db, "--postgres", "host=/nowhere"},
        {"serve", "--port", "70000", "--db", db},
        {"serve", "--max-entries", "0", "--db", db},
        {"serve", "--bogus"},
        {"board", "create"},
        {"board"},
        {"board", "create", "Main", "--min-score", "5", "--max-score", "4", "--db", db},
        {"board", "create", "Main", "--max-score", "2147483648", "--db", db},
        {"board", "create", "Main", "--min-score", "low", "--db", db},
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
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // process reads it.
    std::ofstream(dir.Path() / "garbage.pem") << "not a certificate\n";
    const std::string garbage = (dir.Path() / "garbage.pem").string();
    const std::string db = (dir.Path() / "b.db").string();
    // garbage.pem is a regular file, so no database can be created below it. Unlike a permission
    // error, this fails for root as well.
    const std::vector<std::vector<std::string>> cases{
        {"serve", "--cert", garbage, "--key", garbage, "--db", db},
        {"serve", "--db", (dir.Path() / "garbage.pem" / "below.db").string()},
        {"board", "create", "Main", "--db", (dir.Path() / "garbage.pem" / "below.db").string()},
    };
    for (const auto& args : cases) {
        CommandResult r = RunLeaderboard(args);
        EXPECT_EQ(r.exitCode, 1) << args[0] << " " << args[1];
        // Standard output is for results, such as the key that board create prints, so a failure
        // must leave it empty and explain itself on standard error.
        EXPECT_TRUE(r.out.empty()) << r.out;
        EXPECT_NE(r.err.find("mzleaderboard: "), std::string::npos) << r.err;
    }
}

// `serve` does not make a store by accident: a mistyped path or a deleted file is an error
// unless --create asks for an empty store, which (like `board create`) only its owner can read.
TEST(LeaderboardCommandLine, ServeNeedsAStoreOrCreate) {
    namespace fs = std::filesystem;
    TempDir dir;
    const fs::path db = dir.Path() / "b.db";
    CommandResult refused = RunLeaderboard({"serve", "--port", "0", "--db", db.string()});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("--create"), std::string::npos) << refused.err;
    EXPECT_FALSE(fs::exists(db));
    CommandResult list = RunLeaderboard({"board", "list", "--db", db.string()});
    EXPECT_EQ(list.exitCode, 1);
    EXPECT_FALSE(fs::exists(db));

    {
        ServerProcess server({"--db", db.string(), "--create"});
        ASSERT_TRUE(server.Ready());
    }
    const fs::path made = dir.Path() / "made.db";
    ASSERT_EQ(RunLeaderboard({"board", "create", "Main", "--db", made.string()}).exitCode, 0);
    for (const fs::path& file : {db, made}) {
        struct stat info {};
        ASSERT_EQ(stat(file.c_str(), &info), 0) << file;
        EXPECT_EQ(info.st_mode & 0777, 0600u) << file;
    }
    ServerProcess again({"--db", db.string()});
    EXPECT_TRUE(again.Ready());
}

// Board names are 1 to 64 printable characters and unique; `board list` escapes what older
// stores may hold, so a name cannot forge a line or move the terminal's cursor.
TEST(LeaderboardCommandLine, BoardNamesAreCheckedAndListedEscaped) {
    TempDir dir;
    const std::string db = (dir.Path() / "b.db").string();
    struct Case {
        std::string name;
        int exitCode;
    };
    std::string longest;
    for (int i = 0; i < 64; ++i) longest += "\xC3\xA9";  // 64 characters, 128 bytes
    const std::vector<Case> cases{
        {"Mz Football", 0},
        {longest, 0},
        {"Mz Football", 1},  // taken
        {"", 2},
        {longest + "e", 2},
        {"two\nlines", 2},
        {"red\x1B[31m", 2},
        {"tab\there", 2},
        {"abc\xE2\x80\xAE"
         "cba",
         2},  // right-to-left override
        {"bad\xC3", 2},
    };
    for (const Case& c : cases) {
        CommandResult r = RunLeaderboard({"board", "create", c.name, "--db", db});
        EXPECT_EQ(r.exitCode, c.exitCode) << c.name;
        EXPECT_EQ(r.out.empty(), c.exitCode != 0) << c.name;
        if (c.exitCode != 0) {
            EXPECT_NE(r.err.find("mzleaderboard: "), std::string::npos) << c.name;
        }
    }

    // A name an older server took without checking.
    sqlite3* handle = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &handle), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(handle,
                           "INSERT INTO boards(public_key, name, created_at) VALUES("
                           "'0123456789abcdef0123456789abcdef', "
                           "'evil' || char(10) || 'ffff forged' || char(27) || '[2J\\' || "
                           "char(8238), 0)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(handle);
    CommandResult listed = RunLeaderboard({"board", "list", "--db", db});
    ASSERT_EQ(listed.exitCode, 0) << listed.err;
    std::vector<std::string> lines;
    std::istringstream text(listed.out);
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 3u) << listed.out;
    EXPECT_EQ(lines[0].substr(33), "Mz Football");
    EXPECT_EQ(lines[1].substr(33), longest);
    EXPECT_EQ(lines[2], "0123456789abcdef0123456789abcdef evil\\nffff forged\\x1B[2J\\\\\\u{202E}");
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
