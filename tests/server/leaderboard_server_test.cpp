// The leaderboard server as the game meets it: a real process on a loopback port, over SQLite and
// over PostgreSQL, spoken to with plain HTTP requests.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <random>
#include <thread>

#include "platform/json/json.h"
#include "server/server_process.h"
#include "support/test_http_client.h"

namespace mz::server::testing {
namespace {

enum class Storage { Sqlite, Postgres };
void PrintTo(Storage s, std::ostream* os) { *os << (s == Storage::Sqlite ? "SQLite" : "PostgreSQL"); }

struct Entry {
    std::string name;
    int score;
};

std::string Encode(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

class LeaderboardServerTest : public ::testing::TestWithParam<Storage> {
protected:
    void SetUp() override {
        if (GetParam() == Storage::Postgres) {
            TempPostgres* pg = TempPostgres::Shared();
            ASSERT_NE(pg, nullptr);
            _store = {"--postgres", pg->ConnectionString()};
        } else {
            _store = {"--db", (_dir.Path() / "leaderboard.db").string()};
        }
    }

    // Starts (or restarts) the server with the test's store; the limits are off unless asked.
    void Start(std::vector<std::string> extra = {"--rate", "0"}) {
        _server.reset();
        std::vector<std::string> args = _store;
        args.insert(args.end(), extra.begin(), extra.end());
        _server = std::make_unique<ServerProcess>(args);
        ASSERT_TRUE(_server->Ready()) << "the server did not start";
        _client = std::make_unique<mztest::TestHttpClient>(_server->Port());
    }

    std::string CreateBoard(const std::string& name = "Main") {
        std::vector<std::string> args{"board", "create", name};
        args.insert(args.end(), _store.begin(), _store.end());
        CommandResult r = RunLeaderboard(args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.out.size(), 33u) << r.out;
        return r.out.substr(0, r.out.find('\n'));
    }

    std::string Authorize() {
        auto res = _client->Get("/authorize");
        EXPECT_TRUE(res);
        if (!res) return {};
        EXPECT_EQ(res->status, 200);
        return res->body;
    }

    int PostForm(const std::string& body,
                 const std::string& type = "application/x-www-form-urlencoded") {
        auto res = _client->Post("/entry/upload", body, type);
        return res ? res->status : -1;
    }

    int Upload(const std::string& key, const std::string& guid, const std::string& name,
               int score, const std::string& extra = R"({"Gender":"Male"})") {
        return PostForm("publicKey=" + Encode(key) + "&username=" + Encode(name) +
                        "&score=" + std::to_string(score) + "&extra=" + Encode(extra) +
                        "&userGuid=" + Encode(guid));
    }

    // The fetched entries; the status in *status.
    engine::Json Fetch(const std::string& query, int* status = nullptr) {
        auto res = _client->Get("/get?" + query);
        if (status) *status = res ? res->status : -1;
        if (!res || res->status != 200) return engine::Json::array();
        auto parsed = engine::ParseJson(res->body);
        EXPECT_TRUE(parsed && parsed->is_array()) << res->body;
        return parsed ? *parsed : engine::Json::array();
    }
    engine::Json Top(const std::string& key, const std::string& guid, bool ascending = false) {
        int status = 0;
        auto entries = Fetch("publicKey=" + key + "&userGuid=" + guid +
                                 "&isInAscendingOrder=" + (ascending ? "true" : "false"),
                             &status);
        EXPECT_EQ(status, 200);
        return entries;
    }
    static std::vector<Entry> Names(const engine::Json& entries) {
        std::vector<Entry> out;
        for (const auto& e : entries) out.push_back({e["Username"], e["Score"]});
        return out;
    }

    void KillDuringUploads(const std::vector<std::string>& serve, const std::string& board);

    TempDir _dir;
    std::vector<std::string> _store;
    std::unique_ptr<ServerProcess> _server;
    std::unique_ptr<mztest::TestHttpClient> _client;
};

MATCHER_P2(IsEntry, name, score, "") { return arg.name == name && arg.score == score; }

TEST_P(LeaderboardServerTest, RoutesAnswerTheGamesFields) {
    std::string key = CreateBoard();
    Start();
    std::string guid = Authorize();
    EXPECT_EQ(guid.size(), 32u);
    EXPECT_EQ(guid.find_first_not_of("0123456789abcdef"), std::string::npos) << guid;
    EXPECT_NE(Authorize(), guid);

    EXPECT_EQ(Upload(key, guid, "Mia638400000000000000", 3, R"({"Gender":"Female"})"), 200);
    auto res = _client->Get("/get?publicKey=" + key + "&userGuid=" + guid +
                            "&isInAscendingOrder=False");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->Header("Content-Type"), "application/json");
    auto entries = engine::ParseJson(res->body);
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), 1u);
    const auto& e = (*entries)[0];
    EXPECT_EQ(e["Username"], "Mia638400000000000000");
    EXPECT_EQ(e["Score"], 3);
    EXPECT_EQ(e["Rank"], 1);
    EXPECT_EQ(e["Extra"], R"({"Gender":"Female"})");
}

TEST_P(LeaderboardServerTest, OneEntryPerIdentityAndBoard) {
    std::string key = CreateBoard();
    std::string other = CreateBoard("Other");
    Start();
    std::string mia = Authorize();
    std::string leo = Authorize();
    ASSERT_EQ(Upload(key, mia, "Mia1", 1), 200);
    ASSERT_EQ(Upload(key, leo, "Leo1", 2), 200);
    // Every upload replaces name, score and extra, even with a lower score.
    ASSERT_EQ(Upload(key, mia, "Mia2", 5, R"({"Gender":"Female"})"), 200);
    ASSERT_EQ(Upload(key, leo, "Leo2", 0), 200);
    ASSERT_EQ(Upload(other, mia, "Elsewhere", 9), 200);

    auto entries = Top(key, mia);
    EXPECT_THAT(Names(entries), ::testing::ElementsAre(IsEntry("Mia2", 5), IsEntry("Leo2", 0)));
    EXPECT_EQ(entries[0]["Extra"], R"({"Gender":"Female"})");
    EXPECT_THAT(Names(Top(other, leo)), ::testing::ElementsAre(IsEntry("Elsewhere", 9)));
}

TEST_P(LeaderboardServerTest, RanksAndTiesInBothOrders) {
    std::string key = CreateBoard();
    Start();
    // Uploads in order; equal scores rank by who reached the score first, and an upload that
    // keeps the score keeps the place.
    const std::vector<Entry> uploads{{"A", 5}, {"B", 7}, {"C", 5}, {"D", 1}, {"E", 7},
                                     {"A", 5}, {"F", 5}, {"D", 5}};
    std::map<std::string, std::string> guids;
    for (const auto& u : uploads) {
        if (!guids.count(u.name)) guids[u.name] = Authorize();
        ASSERT_EQ(Upload(key, guids[u.name], u.name, u.score), 200);
    }
    using ::testing::ElementsAre;
    auto descending = Top(key, guids["A"], false);
    EXPECT_THAT(Names(descending), ElementsAre(IsEntry("B", 7), IsEntry("E", 7), IsEntry("A", 5),
                                               IsEntry("C", 5), IsEntry("F", 5), IsEntry("D", 5)));
    auto ascending = Top(key, guids["A"], true);
    EXPECT_THAT(Names(ascending), ElementsAre(IsEntry("A", 5), IsEntry("C", 5), IsEntry("F", 5),
                                              IsEntry("D", 5), IsEntry("B", 7), IsEntry("E", 7)));
    for (std::size_t i = 0; i < descending.size(); ++i) {
        EXPECT_EQ(descending[i]["Rank"], i + 1);
        EXPECT_EQ(ascending[i]["Rank"], i + 1);
    }
}

TEST_P(LeaderboardServerTest, FetchAnswersAtMostTheConfiguredEntries) {
    std::string key = CreateBoard();
    Start({"--rate", "0", "--max-entries", "3"});
    std::string guid;
    for (int score = 1; score <= 5; ++score) {
        guid = Authorize();
        ASSERT_EQ(Upload(key, guid, "P" + std::to_string(score), score), 200);
    }
    EXPECT_THAT(Names(Top(key, guid)),
                ::testing::ElementsAre(IsEntry("P5", 5), IsEntry("P4", 4), IsEntry("P3", 3)));
}

TEST_P(LeaderboardServerTest, BadUploadsAreRefusedAndChangeNothing) {
    std::string key = CreateBoard();
    Start();
    std::string guid = Authorize();
    ASSERT_EQ(Upload(key, guid, "Kept", 4, "kept"), 200);

    const std::string good = "publicKey=" + key + "&username=New&score=9&extra=x&userGuid=" + guid;
    auto with = [&](const std::string& field, const std::string& value) {
        std::map<std::string, std::string> f{{"publicKey", key}, {"username", "New"},
                                             {"score", "9"}, {"extra", "x"}, {"userGuid", guid}};
        f[field] = value;
        std::string body;
        for (const auto& [name, v] : f) body += (body.empty() ? "" : "&") + name + "=" + v;
        return body;
    };
    auto without = [&](const std::string& field) {
        std::string body;
        for (const std::string name : {"publicKey", "username", "score", "extra", "userGuid"})
            if (name != field)
                body += (body.empty() ? "" : "&") + name + "=" +
                        (name == "publicKey" ? key : name == "userGuid" ? guid : "1");
        return body;
    };
    struct Case {
        const char* what;
        std::string body;
        int status;
        std::string type = "application/x-www-form-urlencoded";
    };
    const std::vector<Case> cases{
        {"missing publicKey", without("publicKey"), 400},
        {"missing username", without("username"), 400},
        {"missing score", without("score"), 400},
        {"missing extra", without("extra"), 400},
        {"missing userGuid", without("userGuid"), 400},
        {"repeated score", good + "&score=10", 400},
        {"repeated userGuid", good + "&userGuid=" + guid, 400},
        {"fractional score", with("score", "1.5"), 400},
        {"score above 32 bits", with("score", "2147483648"), 400},
        {"score below 32 bits", with("score", "-2147483649"), 400},
        {"score with a space", with("score", "+5"), 400},
        {"empty score", with("score", ""), 400},
        {"empty username", with("username", ""), 400},
        {"username too long", with("username", std::string(129, 'a')), 400},
        {"username not UTF-8", with("username", "Bad%C3%28"), 400},
        {"username overlong UTF-8", with("username", "%C0%AF"), 400},
        {"username with NUL", with("username", "a%00b"), 400},
        {"extra too long", with("extra", std::string(1025, 'x')), 400},
        {"extra not UTF-8", with("extra", "%ED%A0%80"), 400},
        {"broken escape", with("username", "a%G1"), 400},
        {"not a form", good, 400, "application/json"},
        {"unknown identity", with("userGuid", "0123456789abcdef0123456789abcdef"), 403},
        {"unknown board", with("publicKey", "0123456789abcdef0123456789abcdef"), 404},
        {"body too large", good + "&pad=" + std::string(20000, 'p'), 413},
    };
    for (const Case& c : cases) EXPECT_EQ(PostForm(c.body, c.type), c.status) << c.what;
    // Limits at the edge are accepted (the board's default range is 0 to 2^31 - 1).
    std::string other = Authorize();
    EXPECT_EQ(Upload(key, other, std::string(128, 'n'), 0, std::string(1024, 'e')), 200);

    const std::string q = "publicKey=" + key + "&userGuid=" + guid;
    const std::vector<std::pair<std::string, int>> fetches{
        {q, 400},
        {q + "&isInAscendingOrder=yes", 400},
        {q + "&isInAscendingOrder=true&isInAscendingOrder=false", 400},
        {"publicKey=" + key + "&isInAscendingOrder=true", 400},
        {"publicKey=" + key + "&userGuid=ffffffffffffffffffffffffffffffff&isInAscendingOrder=true",
         403},
        {"publicKey=ffffffffffffffffffffffffffffffff&userGuid=" + guid + "&isInAscendingOrder=true",
         404},
    };
    for (const auto& [query, status] : fetches) {
        int got = 0;
        Fetch(query, &got);
        EXPECT_EQ(got, status) << query;
    }

    auto entries = Top(key, guid, true);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1]["Username"], "Kept");
    EXPECT_EQ(entries[1]["Score"], 4);
    EXPECT_EQ(entries[1]["Extra"], "kept");
}

TEST_P(LeaderboardServerTest, RapidUploadsAreLimitedWithoutChangingTheEntry) {
    std::string key = CreateBoard();
    Start({"--rate", "1"});  // per identity a burst of 2, per address a burst of 20
    // The same identity again and again, then fresh identities from the same address.
    for (bool sameIdentity : {true, false}) {
        std::string guid = Authorize();
        int lastStored = -1;
        std::string lastName;
        int status = 200;
        for (int score = 0; score < 200 && status == 200; ++score) {
            if (!sameIdentity) guid = Authorize();
            std::string name = "Quick" + std::to_string(score);
            status = Upload(key, guid, name, score);
            if (status == 200) lastStored = score, lastName = name;
        }
        EXPECT_EQ(status, 429) << (sameIdentity ? "one identity" : "one address");
        auto entries = Top(key, guid);
        ASSERT_FALSE(entries.empty());
        std::map<std::string, int> stored;
        for (const auto& e : entries) stored[e["Username"]] = e["Score"];
        EXPECT_EQ(stored[lastName], lastStored);
        if (sameIdentity) {
            EXPECT_EQ(stored.size(), 1u);
        } else {
            // The refused upload's identity has no entry.
            EXPECT_EQ(stored.count("Quick" + std::to_string(lastStored + 1)), 0u);
        }
    }
}

// Two servers on one store (behind one address, say) serve the same boards.
TEST_P(LeaderboardServerTest, TwoServersShareOneBoard) {
    std::string key = CreateBoard();
    Start();
    std::vector<std::string> args = _store;
    args.insert(args.end(), {"--rate", "0"});
    ServerProcess second(args);
    ASSERT_TRUE(second.Ready());
    mztest::TestHttpClient other(second.Port());
    std::string mia = Authorize();
    auto leo = other.Get("/authorize");
    ASSERT_TRUE(leo && leo->status == 200);
    ASSERT_EQ(Upload(key, mia, "Mia", 1), 200);
    ASSERT_EQ(Upload(key, leo->body, "Leo", 2), 200);
    auto fetched = other.Get("/get?publicKey=" + key + "&userGuid=" + mia +
                             "&isInAscendingOrder=false");
    ASSERT_TRUE(fetched && fetched->status == 200);
    EXPECT_THAT(Names(*engine::ParseJson(fetched->body)),
                ::testing::ElementsAre(IsEntry("Leo", 2), IsEntry("Mia", 1)));
}

TEST_P(LeaderboardServerTest, RestartKeepsEveryAcknowledgedUpload) {
    std::string key = CreateBoard();
    Start();
    std::string guid = Authorize();
    for (int score = 1; score <= 20; ++score) ASSERT_EQ(Upload(key, guid, "Keep", score), 200);
    EXPECT_EQ(_server->Stop(), 0);
    Start();
    EXPECT_THAT(Names(Top(key, guid)), ::testing::ElementsAre(IsEntry("Keep", 20)));
}

// Uploads stream from several clients while the server is killed at random moments; after each
// restart every upload that was answered 200 is there (or a later one of the same player).
// SQLite is killed in both of its sync modes.
TEST_P(LeaderboardServerTest, KillingTheServerLosesNoAcknowledgedUpload) {
    KillDuringUploads({"--rate", "0"}, "Main");
    if (GetParam() == Storage::Sqlite) {
        SCOPED_TRACE("--sync full");
        KillDuringUploads({"--rate", "0", "--sync", "full"}, "Synced");
    }
}

void LeaderboardServerTest::KillDuringUploads(const std::vector<std::string>& serve,
                                              const std::string& board) {
    std::string key = CreateBoard(board);
    Start(serve);
    constexpr int kClients = 4;
    constexpr int kPlayersEach = 5;
    std::vector<std::string> guids;
    for (int i = 0; i < kClients * kPlayersEach; ++i) guids.push_back(Authorize());
    std::vector<int> acknowledged(guids.size(), -1);
    std::vector<int> attempted(guids.size(), -1);
    std::mt19937 random(12345);
    int score = 0;
    for (int round = 0; round < 4; ++round) {
        std::atomic<bool> down{false};
        std::vector<std::thread> clients;
        const int port = _server->Port();
        for (int c = 0; c < kClients; ++c) {
            clients.emplace_back([&, c, start = score] {
                mztest::TestHttpClient client(port);
                client.SetKeepAlive(true);
                for (int n = start; !down; ++n) {
                    int p = c * kPlayersEach + n % kPlayersEach;
                    attempted[p] = n;
                    auto res = client.Post(
                        "/entry/upload",
                        "publicKey=" + key + "&username=P" + std::to_string(p) + "&score=" +
                            std::to_string(n) + "&extra=&userGuid=" + guids[p],
                        "application/x-www-form-urlencoded");
                    if (!res) break;
                    ASSERT_EQ(res->status, 200);
                    acknowledged[p] = n;
                }
            });
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20 + random() % 200));
        _server->Kill();
        down = true;
        for (auto& t : clients) t.join();
        for (int a : attempted) score = std::max(score, a + 1);
        Start(serve);
        auto entries = Top(key, guids[0]);
        std::map<std::string, int> stored;
        for (const auto& e : entries) stored[e["Username"]] = e["Score"];
        for (std::size_t p = 0; p < guids.size(); ++p) {
            if (acknowledged[p] < 0) continue;
            std::string name = "P" + std::to_string(p);
            ASSERT_TRUE(stored.count(name)) << name << " lost in round " << round;
            EXPECT_GE(stored[name], acknowledged[p]) << name << " in round " << round;
            EXPECT_LE(stored[name], attempted[p]) << name << " in round " << round;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Storage, LeaderboardServerTest,
                         ::testing::Values(Storage::Sqlite, Storage::Postgres),
                         [](const auto& info) {
                             return info.param == Storage::Sqlite ? "Sqlite" : "Postgres";
                         });

}  // namespace
}  // namespace mz::server::testing
