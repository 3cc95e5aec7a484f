#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/store/persistent_store.h"
#include "social/leaderboard_client.h"
#include "support/engine_fixture.h"
#include "support/test_web_server.h"

namespace {

using namespace engine;
using namespace std::chrono_literals;
using mztest::TestWebServer;

// A service that hands out numbered identities and answers fetches and uploads as the test says.
class LeaderboardClientTest : public mztest::EngineTest {
  protected:
    LeaderboardClientTest() {
        server.Handle([this](const TestWebServer::Seen& s) {
            if (s.path == "/authorize") return TestWebServer::Reply{200, NextGuid()};
            if (s.path == "/get") return fetchReply;
            return uploadReply;
        });
        client().SetSettings({server.Url(), "key", ""});
    }

    LeaderboardClient& client() { return LeaderboardClient::Current(); }

    std::string NextGuid() {
        std::lock_guard lock(_mutex);
        return std::string(31, '0') + std::to_string(++_guids);
    }

    // Frames (with a millisecond of real time each) until the condition holds.
    bool Until(const std::function<bool()>& done) {
        const auto limit = std::chrono::steady_clock::now() + 10s;
        while (!done() && std::chrono::steady_clock::now() < limit) {
            harness.Frames(1);
            std::this_thread::sleep_for(1ms);
        }
        return done();
    }

    std::vector<std::string> Paths() {
        std::vector<std::string> out;
        for (const auto& s : server.Requests()) out.push_back(s.path);
        return out;
    }

    TestWebServer server;
    TestWebServer::Reply fetchReply{
        200,
        R"([{"Username":"Mia638","Score":3,"Rank":1,"Extra":"{\"Gender\":\"Female\"}","Date":"x"},)"
        R"({"Username":"Liam9","Score":2,"Rank":2}])",
        "application/json"};
    TestWebServer::Reply uploadReply{200, ""};

  private:
    std::mutex _mutex;
    int _guids = 0;
};

TEST_F(LeaderboardClientTest, AuthorizesOnceThenUploadsAndFetchesWithTheStoredIdentity) {
    std::vector<bool> uploads;
    std::optional<std::optional<std::vector<LeaderboardEntry>>> fetched;
    client().UploadEntry("key", "Mia Lee&Co", 3, R"({"Gender":"Female"})",
                         [&](bool ok) { uploads.push_back(ok); });
    client().FetchBoard("key", false, [&](auto entries) { fetched = std::move(entries); });
    ASSERT_TRUE(Until([&] { return uploads.size() == 1 && fetched.has_value(); }));
    EXPECT_TRUE(uploads[0]);
    const std::string guid = std::string(31, '0') + "1";
    EXPECT_EQ(LeaderboardClient::StoredUserGuid(), guid);
    EXPECT_EQ(PersistentStore::Get().GetString("MzLeaderboardUserGuid"), guid);

    const auto seen = server.Requests();
    ASSERT_EQ(seen.size(), 3u) << "one authorization serves both requests";
    EXPECT_EQ(seen[0].target, "/authorize");
    for (const auto& s : seen) {
        if (s.path == "/entry/upload") {
            EXPECT_EQ(s.method, "POST");
            EXPECT_EQ(
                s.body,
                "publicKey=key&username=Mia%20Lee%26Co&score=3&extra=%7B%22Gender%22%3A%22Female%22%7D&userGuid=" +
                    guid);
        } else if (s.path == "/get") {
            EXPECT_EQ(s.target,
                      "/get?publicKey=key&userGuid=" + guid + "&isInAscendingOrder=false");
        }
    }
    ASSERT_TRUE(fetched->has_value());
    const auto& entries = **fetched;
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].Username, "Mia638");
    EXPECT_EQ(entries[0].Score, 3);
    EXPECT_EQ(entries[0].Rank, 1);
    EXPECT_EQ(entries[0].Extra, R"({"Gender":"Female"})");
    EXPECT_EQ(entries[1].Extra, "");

    // Later requests reuse the identity; the ascending flag is passed as the word.
    bool again = false;
    client().FetchBoard("key", true, [&](auto) { again = true; });
    ASSERT_TRUE(Until([&] { return again; }));
    EXPECT_EQ(server.Requests().back().target,
              "/get?publicKey=key&userGuid=" + guid + "&isInAscendingOrder=true");
    EXPECT_EQ(Paths().size(), 4u);
}

TEST_F(LeaderboardClientTest, AnAnswerOfAnotherFormIsAFailedFetchWithAnErrorLine) {
    const TestWebServer::Reply cases[] = {
        {500, "[]"},
        {201, "[]"},
        {200, "<html>surprise</html>"},
        {200, R"({"Username":"Mia","Score":1,"Rank":1})"},
        {200, R"([{"Username":"Mia","Score":"many","Rank":1}])"},
        {200, R"([{"Username":"Mia","Score":1}])"},
        {200, R"([{"Username":7,"Score":1,"Rank":1}])"},
        {200, R"([1,2,3])"},
        {200, "[" + std::string(2 << 20, ' ') + "]"},
    };
    for (const auto& reply : cases) {
        fetchReply = reply;
        harness.ClearLog();
        std::optional<std::optional<std::vector<LeaderboardEntry>>> fetched;
        client().FetchBoard("key", false, [&](auto entries) { fetched = std::move(entries); });
        ASSERT_TRUE(Until([&] { return fetched.has_value(); })) << reply.body.substr(0, 40);
        EXPECT_FALSE(fetched->has_value()) << reply.status << " " << reply.body.substr(0, 40);
        EXPECT_TRUE(harness.Log().ContainsError("Leaderboard fetch failed"))
            << reply.body.substr(0, 40);
    }
    EXPECT_FALSE(LeaderboardClient::StoredUserGuid().empty()) << "only a 403 forgets the identity";
}

TEST_F(LeaderboardClientTest, AnUnknownIdentityIsForgottenAndTheNextRequestAuthorizesAgain) {
    uploadReply = {403, "unknown user"};
    std::optional<bool> first;
    client().UploadEntry("key", "Mia1", 1, "{}", [&](bool ok) { first = ok; });
    ASSERT_TRUE(Until([&] { return first.has_value(); }));
    EXPECT_FALSE(*first);
    EXPECT_TRUE(harness.Log().ContainsError("Leaderboard upload failed: HTTP 403"));
    EXPECT_EQ(LeaderboardClient::StoredUserGuid(), "");

    uploadReply = {200, ""};
    std::optional<bool> second;
    client().UploadEntry("key", "Mia1", 1, "{}", [&](bool ok) { second = ok; });
    ASSERT_TRUE(Until([&] { return second.has_value(); }));
    EXPECT_TRUE(*second);
    EXPECT_EQ(Paths(), (std::vector<std::string>{"/authorize", "/entry/upload", "/authorize",
                                                 "/entry/upload"}));
    EXPECT_EQ(LeaderboardClient::StoredUserGuid(), std::string(31, '0') + "2");
}

TEST_F(LeaderboardClientTest, ResettingTheIdentityMakesTheNextUploadANewPlayer) {
    std::vector<std::string> guids;
    for (int i = 0; i < 2; ++i) {
        bool done = false;
        client().UploadEntry("key", "Bot", 5, "{}", [&](bool) {
            guids.push_back(LeaderboardClient::StoredUserGuid());
            client().ResetPlayerIdentity();
            done = true;
        });
        ASSERT_TRUE(Until([&] { return done; }));
    }
    ASSERT_EQ(guids.size(), 2u);
    EXPECT_NE(guids[0], guids[1]);
    EXPECT_EQ(LeaderboardClient::StoredUserGuid(), "");
}

// One upload per board in flight: later uploads wait, the newest replaces a waiting one, so the
// board's last write is the newest value; another board is not held up.
TEST_F(LeaderboardClientTest, UploadsToABoardGoOneAtATimeAndTheNewestReplacesAWaitingOne) {
    std::atomic<bool> release{false};
    server.Handle([&](const TestWebServer::Seen& s) {
        if (s.path == "/authorize") return TestWebServer::Reply{200, NextGuid()};
        // The first upload's answer is held until the test has made the newer ones.
        const auto held = std::chrono::steady_clock::now() + 10s;
        if (s.params.find("score")->second == "1")
            while (!release && std::chrono::steady_clock::now() < held)
                std::this_thread::sleep_for(1ms);
        return uploadReply;
    });
    auto scoresSent = [&](const std::string& key) {
        std::vector<std::string> scores;
        for (const auto& s : server.Requests())
            if (s.path == "/entry/upload" && s.params.find("publicKey")->second == key)
                scores.push_back(s.params.find("score")->second);
        return scores;
    };
    std::vector<std::string> finished;
    auto note = [&](const std::string& what) {
        return [&finished, what](bool ok) { finished.push_back(what + (ok ? " ok" : " failed")); };
    };
    client().UploadEntry("key", "Mia1", 1, "{}", note("1"));
    ASSERT_TRUE(Until([&] { return scoresSent("key").size() == 1; }));
    client().UploadEntry("key", "Mia1", 2, "{}", note("2"));
    client().UploadEntry("key", "Mia1", 3, "{}", note("3"));
    client().UploadEntry("other", "Mia1", 9, "{}", note("other"));
    ASSERT_TRUE(Until([&] { return finished == std::vector<std::string>{"other ok"}; }))
        << "another board's upload does not wait";
    EXPECT_EQ(scoresSent("key"), std::vector<std::string>{"1"}) << "the newer ones wait";

    release = true;
    ASSERT_TRUE(Until([&] { return finished.size() == 4; }));
    EXPECT_EQ(scoresSent("key"), (std::vector<std::string>{"1", "3"}))
        << "2 was replaced while it waited";
    EXPECT_EQ(finished, (std::vector<std::string>{"other ok", "1 ok", "2 ok", "3 ok"}));

    // A failure answers the replaced completions too, and the board takes uploads again after.
    uploadReply = {500, "down"};
    finished.clear();
    release = false;
    client().UploadEntry("key", "Mia1", 1, "{}", note("1"));
    ASSERT_TRUE(Until([&] { return scoresSent("key").size() == 3; }));
    client().UploadEntry("key", "Mia1", 4, "{}", note("4"));
    client().UploadEntry("key", "Mia1", 5, "{}", note("5"));
    release = true;
    ASSERT_TRUE(Until([&] { return finished.size() == 3; }));
    EXPECT_EQ(finished, (std::vector<std::string>{"1 failed", "4 failed", "5 failed"}));
    EXPECT_EQ(scoresSent("key"), (std::vector<std::string>{"1", "3", "1", "5"}));
}

TEST_F(LeaderboardClientTest, NothingIsSentWithoutAKeyAnAddressOrAnIdentity) {
    struct Case {
        const char* name;
        LeaderboardSettings settings;
        std::string key;
        const char* error;
    };
    const Case cases[] = {
        {"empty key", {server.Url(), "key", ""}, "", "the public key is empty"},
        {"no address", {"", "key", ""}, "key", "no leaderboard address is set"},
    };
    for (const auto& c : cases) {
        client().SetSettings(c.settings);
        harness.ClearLog();
        std::optional<bool> uploaded;
        bool fetched = false;
        client().UploadEntry(c.key, "Mia1", 1, "{}", [&](bool ok) { uploaded = ok; });
        client().FetchBoard(c.key, false, [&](auto entries) {
            EXPECT_FALSE(entries.has_value());
            fetched = true;
        });
        EXPECT_FALSE(uploaded.has_value()) << c.name << ": completions come in a later frame";
        ASSERT_TRUE(Until([&] { return uploaded.has_value() && fetched; })) << c.name;
        EXPECT_FALSE(*uploaded) << c.name;
        EXPECT_TRUE(harness.Log().ContainsError(c.error)) << c.name;
    }
    EXPECT_TRUE(server.Requests().empty());

    // A service that gives no usable identity fails the waiting requests.
    client().SetSettings({server.Url(), "key", ""});
    server.Handle([](const TestWebServer::Seen&) {
        return TestWebServer::Reply{200, "not an id!"};
    });
    std::optional<bool> uploaded;
    client().UploadEntry("key", "Mia1", 1, "{}", [&](bool ok) { uploaded = ok; });
    ASSERT_TRUE(Until([&] { return uploaded.has_value(); }));
    EXPECT_FALSE(*uploaded);
    EXPECT_TRUE(harness.Log().ContainsError("Leaderboard authorization failed"));
    EXPECT_EQ(Paths(), std::vector<std::string>{"/authorize"});
}

}  // namespace
