// The leaderboard server as the game meets it: a real process on a loopback port, over SQLite and
// over PostgreSQL, spoken to with plain HTTP requests.

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <netinet/in.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <random>
#include <thread>

#include "platform/json/json.h"
#include "server/identity.h"
#include "server/server_process.h"
#include "support/test_http_client.h"

namespace mz::server::testing {
namespace {

enum class Storage { Sqlite, Postgres };
void PrintTo(Storage s, std::ostream* os) {
    *os << (s == Storage::Sqlite ? "SQLite" : "PostgreSQL");
}

struct Entry {
    std::string name;
    int score;
};

// Percent-encodes every byte outside the unreserved set, so '{' (0x7B) becomes %7B and a two-byte
// UTF-8 character becomes two escapes.
std::string Encode(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    // The byte must be unsigned: isalnum is undefined for negative values, and c >> 4 has to stay
    // within 0 to 15 to index hex.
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
  public:
    void SetUp() override {
        if (GetParam() == Storage::Postgres) {
            TempPostgres* pg = TempPostgres::Shared();
            // A fatal failure in SetUp keeps the test body from running, so no test goes on with
            // an empty _store.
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

    std::string CreateBoard(const std::string& name = "Main",
                            const std::vector<std::string>& options = {}) {
        std::vector<std::string> args{"board", "create", name};
        args.insert(args.end(), options.begin(), options.end());
        args.insert(args.end(), _store.begin(), _store.end());
        CommandResult r = RunLeaderboard(args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.out.size(), 33u) << r.out;
        return r.out.substr(0, r.out.find('\n'));
    }

    std::string Authorize() {
        auto res = _client->Get("/authorize");
        // ASSERT macros need a function returning void, so helpers with a result use EXPECT and
        // return a fallback by hand.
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

    int Upload(const std::string& key, const std::string& guid, const std::string& name, int score,
               const std::string& extra = R"({"Gender":"Male"})") {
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
    // GET /rank with the query; the status in *status, the entry (or null) answered.
    engine::Json OwnRank(const std::string& query, int* status) {
        auto res = _client->Get("/rank?" + query);
        *status = res ? res->status : -1;
        if (!res || res->status != 200) return nullptr;
        EXPECT_EQ(res->Header("Content-Type"), "application/json");
        auto parsed = engine::ParseJson(res->body);
        EXPECT_TRUE(parsed && parsed->is_object()) << res->body;
        return parsed ? *parsed : engine::Json();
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

MATCHER_P2(IsEntry, name, score, "") {
    return arg.name == name && arg.score == score;
}

TEST_P(LeaderboardServerTest, RoutesAnswerTheGamesFields) {
    std::string key = CreateBoard();
    Start();
    std::string guid = Authorize();
    EXPECT_EQ(guid.size(), 32u);
    EXPECT_EQ(guid.find_first_not_of("0123456789abcdef"), std::string::npos) << guid;
    EXPECT_NE(Authorize(), guid);

    EXPECT_EQ(Upload(key, guid, "Mia638400000000000000", 3, R"({"Gender":"Female"})"), 200);
    auto res =
        _client->Get("/get?publicKey=" + key + "&userGuid=" + guid + "&isInAscendingOrder=False");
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

// Mia goes from 1 to 5 and Leo from 2 down to 0. A server that kept the best score would still
// list Leo1 with 2, so Leo2 with 0 shows that the latest upload wins.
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
    // Leo never uploaded to this board, yet his identity may read it. Mia's entry here is separate
    // from her entry on the first board.
    EXPECT_THAT(Names(Top(other, leo)), ::testing::ElementsAre(IsEntry("Elsewhere", 9)));
}

TEST_P(LeaderboardServerTest, RanksAndTiesInBothOrders) {
    std::string key = CreateBoard();
    Start();
    // Uploads in order; equal scores rank by who reached the score first, and an upload that
    // keeps the score keeps the place.
    const std::vector<Entry> uploads{{"A", 5}, {"B", 7}, {"C", 5}, {"D", 1},
                                     {"E", 7}, {"A", 5}, {"F", 5}, {"D", 5}};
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
    // An identity holds one entry per board, so five entries take five identities. The limit must
    // cut after sorting: scores 5, 4 and 3 remain, not the first three uploaded.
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
        std::map<std::string, std::string> f{{"publicKey", key},
                                             {"username", "New"},
                                             {"score", "9"},
                                             {"extra", "x"},
                                             {"userGuid", guid}};
        f[field] = value;
        std::string body;
        for (const auto& [name, v] : f)
            body.append(body.empty() ? "" : "&").append(name).append("=").append(v);
        return body;
    };
    auto without = [&](const std::string& field) {
        std::string body;
        for (const std::string name : {"publicKey", "username", "score", "extra", "userGuid"})
            if (name != field)
                body += (body.empty() ? "" : "&") + name + "=" +
                        (name == "publicKey"  ? key
                         : name == "userGuid" ? guid
                                              : "1");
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
        {"username with ESC (a terminal escape)", with("username", "a%1B%5B31mb"), 400},
        {"username with a newline", with("username", "a%0Ab"), 400},
        {"username with DEL", with("username", "a%7Fb"), 400},
        {"username with a C1 control", with("username", "a%C2%9Bb"), 400},
        {"username with a right-to-left override", with("username", "a%E2%80%AEb"), 400},
        {"username with a bidi isolate", with("username", "a%E2%81%A6b"), 400},
        {"username with a line separator", with("username", "a%E2%80%A8b"), 400},
        {"extra with a tab", with("extra", "%7B%09%7D"), 400},
        {"extra with a left-to-right embedding", with("extra", "%E2%80%AA"), 400},
        {"score below the board's range", with("score", "-1"), 400},
        {"broken escape", with("username", "a%G1"), 400},
        {"not a form", good, 400, "application/json"},
        {"unknown identity", with("userGuid", "0123456789abcdef0123456789abcdef"), 403},
        {"unknown board", with("publicKey", "0123456789abcdef0123456789abcdef"), 404},
        {"body too large", good + "&pad=" + std::string(20000, 'p'), 413},
    };
    for (const Case& c : cases) EXPECT_EQ(PostForm(c.body, c.type), c.status) << c.what;
    // Limits at the edge are accepted (the board's default range is 0 to 2^31 - 1), and so is
    // text beyond ASCII that changes no direction.
    std::string other = Authorize();
    EXPECT_EQ(Upload(key, other, std::string(128, 'n'), 0, std::string(1024, 'e')), 200);
    EXPECT_EQ(Upload(key, Authorize(), "Zoë 🙂", 2147483647, R"({"Gender":"Female"})"), 200);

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
    ASSERT_EQ(entries.size(), 3u);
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
        // Stops at the first refusal. The bound of 200 ends the loop when no limit applies, and
        // the status left at 200 then fails the check below.
        for (int score = 0; score < 200 && status == 200; ++score) {
            if (!sameIdentity) guid = Authorize();
            std::string name = "Quick" + std::to_string(score);
            status = Upload(key, guid, name, score);
            if (status == 200) lastStored = score, lastName = name;
        }
        EXPECT_EQ(status, 429) << (sameIdentity ? "one identity" : "one address");
        // In the second pass guid belongs to the refused upload, and reading with it must still
        // work.
        auto entries = Top(key, guid);
        ASSERT_FALSE(entries.empty());
        std::map<std::string, int> stored;
        for (const auto& e : entries) stored[e["Username"]] = e["Score"];
        // The board must show the last accepted upload, not the refused one after it.
        EXPECT_EQ(stored[lastName], lastStored);
        // The count of one holds only in the first pass. Its entry stays on the board during the
        // second pass, which therefore checks by name.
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
    auto fetched =
        other.Get("/get?publicKey=" + key + "&userGuid=" + mia + "&isInAscendingOrder=false");
    ASSERT_TRUE(fetched && fetched->status == 200);
    EXPECT_THAT(Names(*engine::ParseJson(fetched->body)),
                ::testing::ElementsAre(IsEntry("Leo", 2), IsEntry("Mia", 1)));
}

// Each server keeps its boards' encoded top answers; a fetch after any upload that changes the top,
// through this server or another one on the same store, answers the rows as they are now, in
// both orders, while uploads that cannot change it leave it right too.
TEST_P(LeaderboardServerTest, AFetchAfterAnyUploadAnswersTheRowsAsTheyAreNow) {
    std::string key = CreateBoard();
    std::string other = CreateBoard("Other");
    const std::vector<std::string> options{"--rate", "0", "--max-entries", "3"};
    Start(options);
    std::vector<std::string> args = _store;
    args.insert(args.end(), options.begin(), options.end());
    ServerProcess secondServer(args);
    ASSERT_TRUE(secondServer.Ready());
    auto second = std::make_unique<mztest::TestHttpClient>(secondServer.Port());

    // The board as it should be: name, score and when the score was reached, by player.
    struct Row {
        std::string name;
        int score;
        int reached;
    };
    std::map<std::string, Row> rows;
    std::map<std::string, std::string> guids;
    int clock = 0;
    auto expected = [&](bool ascending) {
        std::vector<Row> sorted;
        sorted.reserve(rows.size());
        for (const auto& [player, row] : rows) sorted.push_back(row);
        std::sort(sorted.begin(), sorted.end(), [&](const Row& a, const Row& b) {
            if (a.score != b.score) return ascending ? a.score < b.score : a.score > b.score;
            return a.reached < b.reached;
        });
        std::vector<std::string> top;
        for (std::size_t i = 0; i < sorted.size() && i < 3; ++i)
            top.push_back(sorted[i].name + "=" + std::to_string(sorted[i].score));
        return top;
    };
    auto fetched = [&](const engine::Json& entries) {
        std::vector<std::string> top;
        for (const auto& e : entries)
            top.push_back(e["Username"].get<std::string>() + "=" +
                          std::to_string(e["Score"].get<int>()));
        return top;
    };
    // Uploads through the first server, or the second with `viaSecond`.
    auto upload = [&](const std::string& board, const std::string& player, const std::string& name,
                      int score, bool viaSecond) {
        if (!guids.count(player)) guids[player] = Authorize();
        if (viaSecond) std::swap(_client, second);
        const int status = Upload(board, guids[player], name, score);
        if (viaSecond) std::swap(_client, second);
        ASSERT_EQ(status, 200);
        if (board != key) return;
        auto it = rows.find(player);
        if (it == rows.end() || it->second.score != score)
            rows[player] = {name, score, ++clock};
        else
            it->second.name = name;
    };
    for (const auto& [player, score] :
         std::vector<std::pair<std::string, int>>{{"A", 50}, {"B", 40}, {"C", 30}, {"D", 20}})
        upload(key, player, player, score, false);
    const std::string reader = guids["A"];
    auto checkBoth = [&](const std::string& when) {
        for (bool viaSecond : {false, true}) {
            if (viaSecond) std::swap(_client, second);
            for (bool ascending : {false, true})
                EXPECT_EQ(fetched(Top(key, reader, ascending)), expected(ascending))
                    << when << (viaSecond ? ", second server" : ", first server")
                    << (ascending ? ", lowest first" : ", best first");
            if (viaSecond) std::swap(_client, second);
        }
    };
    checkBoth("before the uploads");  // both servers keep their answers now

    struct Case {
        const char* what;
        const char* player;
        const char* name;
        int score;
        bool viaSecond;
    };
    const Case cases[] = {
        {"a better score enters the top", "D", "D", 45, false},
        {"a worse score below the best-first top", "C", "C", 25, true},
        {"a tie with the last row ranks below it", "E", "E", 40, false},
        {"a tie inside the top ranks after the earlier one", "F", "F", 50, true},
        {"a new player takes the first place", "G", "G", 60, false},
        {"a player leaves the top", "G", "G", 1, true},
        {"the same score under a new name keeps its place", "A", "A2", 50, false},
        {"an upload below every top changes nothing", "H", "H", 42, true},
    };
    for (const Case& c : cases) {
        upload(key, c.player, c.name, c.score, c.viaSecond);
        checkBoth(c.what);
    }
    // Another board's upload leaves this board's answers, and is answered on its own board.
    upload(other, "B", "Elsewhere", 99, true);
    checkBoth("after an upload to another board");
    for (bool viaSecond : {false, true}) {
        if (viaSecond) std::swap(_client, second);
        EXPECT_THAT(fetched(Top(other, reader)), ::testing::ElementsAre("Elsewhere=99"));
        if (viaSecond) std::swap(_client, second);
    }
}

// A board's range is set when it is made; uploads outside it are refused and change nothing.
TEST_P(LeaderboardServerTest, UploadsOutsideTheBoardsScoreRangeAreRefused) {
    std::string key = CreateBoard("Ranged", {"--min-score", "-5", "--max-score", "10"});
    Start();
    std::string guid = Authorize();
    const std::vector<std::pair<int, int>> cases{{-5, 200},        {10, 200}, {0, 200},
                                                 {-6, 400},        {11, 400}, {-2147483648, 400},
                                                 {2147483647, 400}};
    int lastStored = 0;
    for (const auto& [score, status] : cases) {
        EXPECT_EQ(Upload(key, guid, "Ranged", score), status) << score;
        if (status == 200) lastStored = score;
    }
    EXPECT_THAT(Names(Top(key, guid)), ::testing::ElementsAre(IsEntry("Ranged", lastStored)));

    std::vector<std::string> list{"board", "list"};
    list.insert(list.end(), _store.begin(), _store.end());
    CommandResult listed = RunLeaderboard(list);
    EXPECT_EQ(listed.exitCode, 0) << listed.err;
    EXPECT_EQ(listed.out, key + " Ranged\n");
}

// /rank answers every player's entry with the rank /get gives it, in both orders, with ties by
// who reached the score first; scores far apart land in different count buckets.
TEST_P(LeaderboardServerTest, OwnRankAgreesWithTheFetchInBothOrders) {
    std::string key = CreateBoard("Ranks", {"--min-score", "-3000000"});
    Start({"--rate", "0", "--max-entries", "1000"});
    const std::vector<Entry> uploads{{"A", 5},        {"B", 7},       {"C", 5},       {"D", 1},
                                     {"E", 7},        {"A", 5},       {"F", 5},       {"D", 5},
                                     {"G", 1024},     {"H", 1023},    {"I", 2000000}, {"J", -1},
                                     {"K", -2999999}, {"L", 1048576}, {"M", 1048575}, {"B", 1023},
                                     {"N", 0},        {"E", 2000000}, {"O", -1024},   {"P", 5},
                                     {"C", 6},        {"C", 5}};
    std::map<std::string, std::string> guids;
    for (const auto& u : uploads) {
        if (!guids.count(u.name)) guids[u.name] = Authorize();
        ASSERT_EQ(Upload(key, guids[u.name], u.name, u.score, "x" + u.name), 200);
    }
    for (bool ascending : {false, true}) {
        SCOPED_TRACE(ascending ? "ascending" : "descending");
        auto all = Top(key, guids["A"], ascending);
        ASSERT_EQ(all.size(), guids.size());
        for (const auto& e : all) {
            int status = 0;
            std::string name = e["Username"];
            auto own = OwnRank("publicKey=" + key + "&userGuid=" + guids[name] +
                                   "&isInAscendingOrder=" + (ascending ? "true" : "false"),
                               &status);
            ASSERT_EQ(status, 200) << name;
            EXPECT_EQ(own, e) << name;
        }
    }
    // Without the flag the order is best first.
    int status = 0;
    auto best = OwnRank("publicKey=" + key + "&userGuid=" + guids["E"], &status);
    EXPECT_EQ(status, 200);
    EXPECT_EQ(best["Rank"], 2);  // behind I, who reached 2,000,000 first

    const std::string guid = guids["A"];
    const std::string q = "publicKey=" + key + "&userGuid=";
    const std::vector<std::pair<std::string, int>> refused{
        {q + Authorize(), 404},  // known, but no entry on this board
        {q + "ffffffffffffffffffffffffffffffff", 403},
        {"publicKey=ffffffffffffffffffffffffffffffff&userGuid=" + guid, 404},
        {"publicKey=" + key, 400},
        {"userGuid=" + guid, 400},
        {q + guid + "&userGuid=" + guid, 400},
        {q + guid + "&isInAscendingOrder=maybe", 400},
        {q + guid + "&isInAscendingOrder=true&isInAscendingOrder=true", 400},
    };
    for (const auto& [query, expected] : refused) {
        int got = 0;
        OwnRank(query, &got);
        EXPECT_EQ(got, expected) << query;
    }
    auto none = _client->Get("/rank?" + q + Authorize());
    ASSERT_TRUE(none);
    EXPECT_EQ(none->body, "no entry\n");
}

// Runs SQL on a PostgreSQL connection string; false (with a test failure) when it fails.
bool RunPostgres(const std::string& connection, const char* sql);

// Every entry's /rank is its place in /get, in both orders.
void ExpectRanksAgree(LeaderboardServerTest& test, const std::string& key,
                      const std::map<std::string, std::string>& guids);

// Entries put straight into the tables, reached at times spread over years, so that every
// width of the counts of equal scores is crossed; then uploads move some of them.
TEST_P(LeaderboardServerTest, OwnRankAgreesAcrossEveryWidthOfTheCounts) {
    std::string key = CreateBoard("Spread");
    Start({"--rate", "0", "--max-entries", "1000"});
    std::mt19937_64 random(5);
    // SQLite's order is the microsecond (from 2024 over about 9 years), PostgreSQL's a counter.
    const bool sqlite = GetParam() == Storage::Sqlite;
    const std::int64_t base = sqlite ? 1700000000000000 : 1;
    const std::int64_t spread = sqlite ? (std::int64_t(1) << 48) : (std::int64_t(1) << 36);
    const std::vector<int> scores{1, 2, 3, 1000000, 3000};
    std::map<std::string, std::string> guids;
    std::string sql;
    for (int i = 0; i < 150; ++i) {
        const std::string name = "S" + std::to_string(i);
        guids[name] = "spread-" + std::to_string(i);
        std::string hex;
        for (unsigned char c : IdentityDigest(guids[name])) hex += fmt::format("{:02x}", c);
        std::int64_t seq =
            base + static_cast<std::int64_t>(random() % static_cast<std::uint64_t>(spread));
        // Some share a minute, or a counter's last 16,384, with another.
        if (i % 7 == 3) seq = base + 12345 + i;
        int score = scores[random() % scores.size()];
        if (sqlite) {
            sql += fmt::format(
                "INSERT INTO players VALUES(x'{0}', 0); INSERT INTO entries SELECT id, x'{0}', "
                "'{1}', {2}, '', {3} FROM boards WHERE public_key = '{4}';",
                hex, name, score, seq, key);
        } else {
            sql += fmt::format(
                "INSERT INTO players(id) VALUES('\\x{0}'); INSERT INTO entries SELECT id, "
                "'\\x{0}', '{1}', {2}, '', {3} FROM boards WHERE public_key = '{4}';",
                hex, name, score, seq, key);
        }
    }
    if (sqlite) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(_store[1].c_str(), &db), SQLITE_OK);
        sqlite3_busy_timeout(db, 5000);
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, ("BEGIN;" + sql + "COMMIT;").c_str(), nullptr, nullptr, &error),
                  SQLITE_OK)
            << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(db);
    } else {
        ASSERT_TRUE(RunPostgres(_store[1], ("BEGIN;" + sql + "COMMIT;").c_str()));
    }
    ExpectRanksAgree(*this, key, guids);
    // Moves out of old buckets, into new ones, and a re-upload of the same score that keeps its
    // place.
    for (int i = 0; i < 150; i += 3) {
        const std::string name = "S" + std::to_string(i);
        ASSERT_EQ(Upload(key, guids[name], name, scores[(i / 3) % scores.size()], ""), 200);
    }
    ExpectRanksAgree(*this, key, guids);
}

// The tables as the server made them before boards had score ranges, score counts and the
// ranked index; a store of that age must keep working.
constexpr const char* kOldSqliteSchema = R"sql(
CREATE TABLE boards(id INTEGER PRIMARY KEY, public_key TEXT NOT NULL UNIQUE, name TEXT NOT NULL,
    created_at INTEGER NOT NULL);
CREATE TABLE players(id BLOB PRIMARY KEY, created_at INTEGER NOT NULL) WITHOUT ROWID;
CREATE TABLE entries(board_id INTEGER NOT NULL REFERENCES boards(id), player BLOB NOT NULL,
    username TEXT NOT NULL, score INTEGER NOT NULL, extra TEXT NOT NULL, seq INTEGER NOT NULL,
    PRIMARY KEY(board_id, player)) WITHOUT ROWID;
CREATE INDEX entries_ascending ON entries(board_id, score, seq);
CREATE INDEX entries_descending ON entries(board_id, score DESC, seq);
INSERT INTO boards VALUES(1, '0123456789abcdef0123456789abcdef', 'Old', 0);
INSERT INTO entries VALUES(1, x'01', 'Old1', 30, '', 1), (1, x'02', 'Old2', 10, '', 2),
    (1, x'03', 'Old3', 30, '', 3), (1, x'04', 'Old4', -7, '', 4);
)sql";
constexpr const char* kOldPostgresSchema = R"sql(
SET client_min_messages TO warning;
CREATE TABLE boards(id BIGSERIAL PRIMARY KEY, public_key TEXT NOT NULL UNIQUE, name TEXT NOT NULL,
    created_at TIMESTAMPTZ NOT NULL DEFAULT now());
CREATE TABLE players(id BYTEA PRIMARY KEY, created_at TIMESTAMPTZ NOT NULL DEFAULT now());
CREATE SEQUENCE entry_seq;
CREATE TABLE entries(board_id BIGINT NOT NULL REFERENCES boards(id),
    player BYTEA NOT NULL REFERENCES players(id), username TEXT NOT NULL, score INTEGER NOT NULL,
    extra TEXT NOT NULL, seq BIGINT NOT NULL, PRIMARY KEY(board_id, player));
CREATE INDEX entries_ascending ON entries(board_id, score, seq);
CREATE INDEX entries_descending ON entries(board_id, score DESC, seq);
INSERT INTO boards(public_key, name) VALUES('0123456789abcdef0123456789abcdef', 'Old');
INSERT INTO players(id) VALUES('\x01'), ('\x02'), ('\x03'), ('\x04');
INSERT INTO entries SELECT 1, p, n, s, '', nextval('entry_seq') FROM (VALUES('\x01'::bytea, 'Old1', 30),
    ('\x02'::bytea, 'Old2', 10), ('\x03'::bytea, 'Old3', 30), ('\x04'::bytea, 'Old4', -7)) AS v(p, n, s);
)sql";

// Runs SQL on a PostgreSQL connection string; false (with a test failure) when it fails.
bool RunPostgres(const std::string& connection, const char* sql) {
    PGconn* c = PQconnectdb(connection.c_str());
    PGresult* r = PQexec(c, sql);
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
    EXPECT_TRUE(ok) << PQerrorMessage(c);
    PQclear(r);
    PQfinish(c);
    return ok;
}

// A store made by the server before score ranges, score counts and the ranked index: it opens,
// gets the counts from its entries and the default range, and answers as before.
TEST_P(LeaderboardServerTest, StoresFromBeforeKeepWorking) {
    const std::string key = "0123456789abcdef0123456789abcdef";
    if (GetParam() == Storage::Sqlite) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(_store[1].c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, kOldSqliteSchema, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    } else {
        // A database of its own, so the other tests' tables do not meet the old ones.
        ASSERT_TRUE(RunPostgres(_store[1], "DROP DATABASE IF EXISTS old_store"));
        ASSERT_TRUE(RunPostgres(_store[1], "CREATE DATABASE old_store"));
        _store[1] += " dbname=old_store";
        ASSERT_TRUE(RunPostgres(_store[1], kOldPostgresSchema));
    }
    Start();
    std::string guid = Authorize();
    EXPECT_THAT(Names(Top(key, guid)),
                ::testing::ElementsAre(IsEntry("Old1", 30), IsEntry("Old3", 30),
                                       IsEntry("Old2", 10), IsEntry("Old4", -7)));
    EXPECT_EQ(Upload(key, guid, "New", -1), 400);  // the default range starts at 0
    ASSERT_EQ(Upload(key, guid, "New", 30), 200);
    int status = 0;
    auto own = OwnRank("publicKey=" + key + "&userGuid=" + guid, &status);
    EXPECT_EQ(status, 200);
    EXPECT_EQ(own["Rank"], 3);
    own = OwnRank("publicKey=" + key + "&userGuid=" + guid + "&isInAscendingOrder=true", &status);
    EXPECT_EQ(own["Rank"], 5);
    EXPECT_EQ(_server->Stop(), 0);

    if (GetParam() == Storage::Sqlite) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(_store[1].c_str(), &db), SQLITE_OK);
        std::vector<std::string> indexes;
        sqlite3_exec(
            db,
            "SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = 'entries' "
            "AND sql IS NOT NULL ORDER BY name",
            [](void* out, int, char** values, char**) {
                static_cast<std::vector<std::string>*>(out)->push_back(values[0]);
                return 0;
            },
            &indexes, nullptr);
        sqlite3_close(db);
        EXPECT_THAT(indexes, ::testing::ElementsAre("entries_ascending", "entries_ranked"));
    }
}

// A database lock held past the time limit (PostgreSQL), or the store file deleted or replaced
// under the server (SQLite): requests are answered 503 with a line saying why, before their
// deadline, and nothing is stored.
TEST_P(LeaderboardServerTest, AStoreThatCannotAnswerIsAnswered503) {
    std::string key = CreateBoard();
    Start({"--rate", "0", "--request-timeout", "2"});
    std::string guid = Authorize();
    ASSERT_EQ(Upload(key, guid, "Before", 1), 200);
    const std::string query = "publicKey=" + key + "&userGuid=" + guid;
    auto expectUnavailable = [&] {
        auto started = std::chrono::steady_clock::now();
        EXPECT_EQ(Upload(key, guid, "During", 2), 503);
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
        int status = 0;
        Fetch(query + "&isInAscendingOrder=false", &status);
        EXPECT_EQ(status, 503);
        OwnRank(query, &status);
        EXPECT_EQ(status, 503);
        auto res = _client->Get("/get?" + query + "&isInAscendingOrder=false");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->body, "storage unavailable, try again later\n");
    };
    if (GetParam() == Storage::Postgres) {
        PGconn* holder = PQconnectdb(_store[1].c_str());
        PQclear(PQexec(holder, "BEGIN; LOCK TABLE entries IN ACCESS EXCLUSIVE MODE"));
        expectUnavailable();
        PQclear(PQexec(holder, "ROLLBACK"));
        PQfinish(holder);
        EXPECT_EQ(Upload(key, guid, "After", 3), 200);
        EXPECT_THAT(Names(Top(key, guid)), ::testing::ElementsAre(IsEntry("After", 3)));
        return;
    }
    namespace fs = std::filesystem;
    const fs::path file = _store[1];
    for (bool replaced : {false, true}) {
        SCOPED_TRACE(replaced ? "replaced" : "deleted");
        if (replaced) {
            CreateBoard("Again");
            Start({"--rate", "0", "--request-timeout", "2"});
            guid = Authorize();
            fs::copy_file(file, file.string() + ".copy");
            fs::rename(file.string() + ".copy", file);
        } else {
            fs::remove(file);
        }
        // The file is checked about once a second.
        int status = 200;
        for (int i = 0; i < 100 && status != 503; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            auto res = _client->Get("/authorize");
            status = res ? res->status : -1;
        }
        ASSERT_EQ(status, 503);
        expectUnavailable();
        if (!replaced) {
            // A restart does not make an empty store in its place.
            _server.reset();
            std::vector<std::string> args = _store;
            ServerProcess again(args);
            EXPECT_FALSE(again.Ready());
            EXPECT_FALSE(fs::exists(file));
        }
    }
}

TEST_P(LeaderboardServerTest, RestartKeepsEveryAcknowledgedUpload) {
    std::string key = CreateBoard();
    Start();
    std::string guid = Authorize();
    for (int score = 1; score <= 20; ++score) ASSERT_EQ(Upload(key, guid, "Keep", score), 200);
    // Exit status 0 means the server handled SIGTERM and ended normally; death by the signal
    // itself would give 143.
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
    guids.reserve(static_cast<std::size_t>(kClients) * kPlayersEach);
    for (int i = 0; i < kClients * kPlayersEach; ++i) guids.push_back(Authorize());
    std::vector<int> acknowledged(guids.size(), -1);
    std::vector<int> attempted(guids.size(), -1);
    std::mt19937 random(12345);
    int score = 0;
    for (int round = 0; round < 4; ++round) {
        std::atomic<bool> down{false};
        std::vector<std::thread> clients;
        clients.reserve(kClients);
        const int port = _server->Port();
        for (int c = 0; c < kClients; ++c) {
            clients.emplace_back([&, c, start = score] {
                mztest::TestHttpClient client(port);
                client.SetKeepAlive(true);
                for (int n = start; !down; ++n) {
                    int p = c * kPlayersEach + n % kPlayersEach;
                    attempted[p] = n;
                    auto res = client.Post("/entry/upload",
                                           "publicKey=" + key + "&username=P" + std::to_string(p) +
                                               "&score=" + std::to_string(n) +
                                               "&extra=&userGuid=" + guids[p],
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

void ExpectRanksAgree(LeaderboardServerTest& test, const std::string& key,
                      const std::map<std::string, std::string>& guids) {
    for (bool ascending : {false, true}) {
        SCOPED_TRACE(ascending ? "ascending" : "descending");
        auto all = test.Top(key, guids.begin()->second, ascending);
        ASSERT_EQ(all.size(), guids.size());
        for (const auto& e : all) {
            int status = 0;
            std::string name = e["Username"];
            auto own = test.OwnRank("publicKey=" + key + "&userGuid=" + guids.at(name) +
                                        "&isInAscendingOrder=" + (ascending ? "true" : "false"),
                                    &status);
            ASSERT_EQ(status, 200) << name;
            EXPECT_EQ(own, e) << name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Storage, LeaderboardServerTest,
                         ::testing::Values(Storage::Sqlite, Storage::Postgres),
                         [](const auto& info) {
                             // Becomes the suffix of the test names, which may hold only letters,
                             // digits and underscores.
                             return info.param == Storage::Sqlite ? "Sqlite" : "Postgres";
                         });

}  // namespace
}  // namespace mz::server::testing
