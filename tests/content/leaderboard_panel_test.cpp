// The leaderboard panel as the level scenes build it, against a scripted service on a loopback
// port: rows from the fetch, the player's own row, the icons, the loading indicator, the upload
// of a won level and the bot seeding.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <limits>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "content/leaderboard_panel.h"
#include "content/ui_kit.h"
#include "flow/game_manager.h"
#include "platform/core/game_object.h"
#include "platform/device/network.h"
#include "platform/json/json.h"
#include "platform/random/random.h"
#include "platform/store/persistent_store.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/sprites.h"
#include "platform/ui/text.h"
#include "social/leaderboard.h"
#include "social/leaderboard_client.h"
#include "social/leaderboard_data_row.h"
#include "support/engine_fixture.h"
#include "support/test_web_server.h"
#include "util/utilities.h"

namespace {

using namespace std::chrono_literals;
using mztest::TestWebServer;

constexpr const char* kProfile = R"({"Name":"Mia","Gender":2,"TimeCreated":638700000000000000})";
constexpr const char* kOwnName = "Mia638700000000000000";

std::string Entry(const std::string& name, int score, int rank, const std::string& extra) {
    engine::Json e = engine::Json::object();
    e["Username"] = name;
    e["Score"] = score;
    e["Rank"] = rank;
    e["Extra"] = extra;
    return engine::JsonText(e);
}

std::string Board(int count, const std::string& prefix = "Bot") {
    std::string out = "[";
    for (int i = 0; i < count; ++i) {
        if (i) out += ",";
        out += Entry(prefix + std::to_string(i), count - i, i + 1, R"({"Gender":"Male"})");
    }
    return out + "]";
}

class LeaderboardTest : public mztest::EngineTest {
  protected:
    void SetUp() override {
        MzLeaderBoard::ForgetUserData();
        MzGameManager::PublicLeaderboardKey = "key";
        server.Handle([this](const TestWebServer::Seen& s) {
            if (s.path == "/authorize") {
                std::lock_guard lock(mutex);
                return TestWebServer::Reply{200, "guid" + std::to_string(++guids)};
            }
            if (s.path == "/get") {
                std::lock_guard lock(mutex);
                return TestWebServer::Reply{boardStatus, board, "application/json", delay};
            }
            if (s.path == "/rank") {
                std::lock_guard lock(mutex);
                return ownRank;
            }
            return TestWebServer::Reply{200, ""};
        });
        LeaderboardClient::Current().SetSettings({server.Url(), "key", ""});
    }
    void TearDown() override {
        MzLeaderBoard::ForgetUserData();
        MzGameManager::PublicLeaderboardKey.clear();
    }

    void SetBoard(std::string text) {
        std::lock_guard lock(mutex);
        board = std::move(text);
    }
    void Build() {
        harness.LoadScene("Board", [this](engine::Scene& s) {
            panel = &content::BuildLeaderboardPanel(content::ui::Canvas(s, "UI"));
        });
    }
    bool Until(const std::function<bool()>& done) {
        const auto limit = std::chrono::steady_clock::now() + 20s;
        while (!done() && std::chrono::steady_clock::now() < limit) {
            harness.Frames(1);
            std::this_thread::sleep_for(1ms);
        }
        return done();
    }
    // Opens the panel and waits for its fetch to be answered.
    void Open() {
        const std::size_t before = Fetches();
        panel->EnablePanel();
        ASSERT_TRUE(panel->loading->ActiveSelf());
        ASSERT_TRUE(Until([&] { return Fetches() > before && !panel->loading->ActiveSelf(); }));
    }
    std::size_t Fetches() {
        std::size_t n = 0;
        for (const auto& s : server.Requests()) n += s.path == "/get";
        return n;
    }
    std::vector<TestWebServer::Seen> Uploads() {
        std::vector<TestWebServer::Seen> out;
        for (const auto& s : server.Requests())
            if (s.path == "/entry/upload") out.push_back(s);
        return out;
    }
    static std::string Field(const TestWebServer::Seen& s, const char* name) {
        const auto it = s.params.find(name);
        return it == s.params.end() ? "<none>" : it->second;
    }
    static std::string TextOf(const engine::Ref<engine::Text>& t) {
        return t ? t->GetText() : "<none>";
    }

    TestWebServer server;
    std::mutex mutex;
    std::string board = "[]";
    int boardStatus = 200;
    TestWebServer::Reply ownRank{404, "no entry"};
    std::chrono::milliseconds delay{0};
    int guids = 0;
    MzLeaderBoard* panel = nullptr;
};

TEST_F(LeaderboardTest, RowsShowRankNameScoreAndIconsAndOnlyThePlayersOwnRowIsHighlighted) {
    engine::PersistentStore::Get().SetString("MzUserData", kProfile);
    SetBoard("[" + Entry("Zoe638100000000000000", 999, 1, R"({"Gender":"Female"})") + "," +
             Entry(kOwnName, 42, 1500, R"({"Gender":"Female"})") + "," +
             Entry("Mia638799999999999999", 41, 1501, R"({"Gender":"Male"})") + "," +
             Entry("Liam_7", 7, 2, R"({"Gender":"None"})") + "," + Entry("Ava", 1, 3, "") + "," +
             Entry("Noah", 0, 4, "not json") + "]");
    Build();
    Open();
    const auto rows = panel->Rows();
    ASSERT_EQ(rows.size(), 6u);
    struct Want {
        const char* rank;
        const char* name;
        const char* score;
        bool female;
        bool own;
        bool firstRank;
    };
    const Want want[] = {
        {"1", "Zoe", "999", true, false, true},     {"1.5K", "Mia", "42", true, true, false},
        {"1.5K", "Mia", "41", false, false, false}, {"2", "Liam", "7", true, false, false},
        {"3", "Ava", "1", true, false, false},      {"4", "Noah", "0", true, false, false},
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& r = *rows[i];
        SCOPED_TRACE("row " + std::to_string(i + 1));
        EXPECT_EQ(TextOf(r.userRank), want[i].rank);
        EXPECT_EQ(TextOf(r.userName), want[i].name);
        EXPECT_EQ(TextOf(r.userScore), want[i].score);
        EXPECT_EQ(r.genderIcon->sprite, want[i].female ? r.femaleSprite : r.maleSprite);
        EXPECT_EQ(r.rowBg->sprite, want[i].own ? r.userRowSprite : r.nonUserRowSprite);
        EXPECT_EQ(r.userScoreIcon->sprite,
                  want[i].firstRank ? r.firstRankScoreSprite : r.noFirstRankScoreSprite);
    }
    EXPECT_EQ(server.Requests().back().target,
              "/get?publicKey=key&userGuid=guid1&isInAscendingOrder=false");
}

TEST_F(LeaderboardTest, AFetchRendersAtMostMaxEntriesAndAShorterOneLeavesTheRestAsTheyWere) {
    SetBoard(Board(150));
    Build();
    Open();
    EXPECT_EQ(panel->Rows().size(), 100u);
    EXPECT_EQ(TextOf(panel->Rows().back()->userName), "Bot");
    EXPECT_EQ(TextOf(panel->Rows().back()->userRank), "100");

    panel->DisablePanel();
    panel->maxEntries = 10;
    SetBoard(Board(10, "Old"));
    Open();
    panel->DisablePanel();
    SetBoard("[" + Entry("New", 9, 1, "") + "," + Entry("New", 8, 2, "") + "," +
             Entry("New", 7, 3, "") + "]");
    Open();
    const auto rows = panel->Rows();
    ASSERT_EQ(rows.size(), 100u) << "rows are reused, never destroyed";
    EXPECT_EQ(TextOf(rows[0]->userScore), "9");
    EXPECT_EQ(TextOf(rows[2]->userScore), "7");
    EXPECT_EQ(TextOf(rows[3]->userScore), "7") << "row 4 still shows the fetch of 10";
    EXPECT_EQ(TextOf(rows[9]->userScore), "1");
    EXPECT_EQ(TextOf(rows[10]->userRank), "11") << "and row 11 the fetch of 150";

    // A failed fetch (or an empty board) hides the indicator and changes no row.
    for (const char* reply : {"[]", "<html>", "{\"a\":1}"}) {
        panel->DisablePanel();
        SetBoard(reply);
        Open();
        EXPECT_EQ(TextOf(panel->Rows()[0]->userScore), "9") << reply;
    }
    // maxEntries of 0 still fills the first row.
    panel->DisablePanel();
    panel->maxEntries = 0;
    SetBoard("[" + Entry("Solo", 77, 1, "") + "," + Entry("Duo", 66, 2, "") + "]");
    Open();
    EXPECT_EQ(TextOf(panel->Rows()[0]->userScore), "77");
    EXPECT_EQ(TextOf(panel->Rows()[1]->userScore), "8");
}

TEST_F(LeaderboardTest, AWonLevelUploadsTheProfileNameTheWinCountAndTheGender) {
    Build();
    // No profile: nothing is sent.
    MzLeaderBoard::UploadLeaderboardEntry(1);
    harness.Frames(3);
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_TRUE(harness.Log().Contains("no player profile"));

    engine::PersistentStore::Get().SetString("MzUserData", kProfile);
    MzLeaderBoard::UploadLeaderboardEntry(3);
    ASSERT_TRUE(Until([&] { return Uploads().size() == 1; }));
    const auto up = Uploads()[0];
    EXPECT_EQ(Field(up, "publicKey"), "key");
    EXPECT_EQ(Field(up, "username"), kOwnName);
    EXPECT_EQ(Field(up, "score"), "3");
    EXPECT_EQ(Field(up, "extra"), R"({"Gender":"Female"})");
    EXPECT_EQ(Field(up, "userGuid"), "guid1");

    // Offline: skipped.
    engine::Network::ForceOffline(true);
    MzLeaderBoard::UploadLeaderboardEntry(4);
    harness.Frames(5);
    engine::Network::ForceOffline(false);
    EXPECT_EQ(Uploads().size(), 1u);
}

TEST_F(LeaderboardTest, SeedingUploadsEveryBotAsItsOwnPlayerAndLeavesTheDeviceANewIdentity) {
    engine::PersistentStore::Get().SetString(LeaderboardClient::kUserGuidKey, "playersguid");
    Build();
    panel->GetGameObject().SetActive(true);
    panel->UploadFakeData(5, 5);
    ASSERT_TRUE(Until([&] { return !panel->Seeding(); }));
    EXPECT_EQ(panel->SeededUploads(), 97);
    EXPECT_EQ(panel->FailedSeedUploads(), 0);
    const auto uploads = Uploads();
    ASSERT_EQ(uploads.size(), 97u);
    std::map<std::string, int> byName;
    std::map<std::string, int> guidsUsed;
    for (const auto& u : uploads) {
        std::string name = Field(u, "username");
        ++byName[MzUtilities::ExtractLetters(name)];
        ++guidsUsed[Field(u, "userGuid")];
        EXPECT_EQ(Field(u, "score"), "5");
        EXPECT_NE(name.find_first_of("0123456789"), std::string::npos)
            << "a tick count follows the name";
    }
    EXPECT_EQ(byName["Elizabeth"], 2);
    EXPECT_EQ(byName["Jackson"], 1);
    EXPECT_EQ(Field(uploads.front(), "extra"), R"({"Gender":"Male"})");
    EXPECT_EQ(Field(uploads.back(), "extra"), R"({"Gender":"Female"})");
    EXPECT_EQ(guidsUsed.size(), 97u) << "each bot on an identity of its own";
    EXPECT_EQ(guidsUsed.count("playersguid"), 0u) << "the player's own entry is left alone";
    EXPECT_EQ(LeaderboardClient::StoredUserGuid(), "") << "the next request gets a new one";
}

TEST_F(LeaderboardTest, EqualScoresShareARankAndAnEmptyBoardSaysSo) {
    SetBoard("[" + Entry("A", 10, 1, "") + "," + Entry("B", 10, 2, "") + "," +
             Entry("C", 10, 3, "") + "," + Entry("D", 8, 4, "") + "," + Entry("E", 8, 5, "") + "," +
             Entry("F", 1, 6, "") + "]");
    Build();
    Open();
    std::string ranks;
    for (const auto* row : panel->Rows()) ranks += TextOf(row->userRank) + " ";
    EXPECT_EQ(ranks, "1 1 1 4 4 6 ");
    EXPECT_FALSE(panel->emptyBoard->ActiveSelf());

    panel->DisablePanel();
    SetBoard("[]");
    Open();
    EXPECT_TRUE(panel->emptyBoard->ActiveSelf());
    const auto* text = panel->emptyBoard->GetComponentInChildren<engine::Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetText(), "No entries yet \u2014 win a level to be the first");
    for (const auto* row : panel->Rows()) EXPECT_FALSE(row->GetGameObject().ActiveSelf());

    panel->DisablePanel();
    SetBoard("[" + Entry("A", 3, 1, "") + "]");
    Open();
    EXPECT_FALSE(panel->emptyBoard->ActiveSelf());
    EXPECT_TRUE(panel->Rows()[0]->GetGameObject().ActiveSelf());
}

TEST_F(LeaderboardTest, AFailedFetchSaysTheBoardCouldNotBeReachedNotThatItIsEmpty) {
    SetBoard(Board(3));
    Build();
    Open();
    EXPECT_FALSE(panel->fetchFailed->ActiveSelf());

    // A service error and an answer that is no board both fail the fetch.
    struct Case {
        int status;
        const char* body;
    };
    for (const Case& c : {Case{500, "[]"}, Case{200, "not a board"}}) {
        SCOPED_TRACE(std::to_string(c.status) + " " + c.body);
        panel->DisablePanel();
        {
            std::lock_guard lock(mutex);
            boardStatus = c.status;
            board = c.body;
        }
        Open();
        ASSERT_TRUE(panel->fetchFailed->ActiveSelf());
        const auto* failedText = panel->fetchFailed->GetComponentInChildren<engine::Text>();
        ASSERT_NE(failedText, nullptr);
        EXPECT_EQ(failedText->GetText(), "Could not reach the leaderboard");
        EXPECT_FALSE(panel->emptyBoard->ActiveSelf()) << "a failure is not an empty board";
        EXPECT_FALSE(panel->loading->ActiveSelf());
        for (const auto* row : panel->Rows()) {
            EXPECT_FALSE(row->GetGameObject().ActiveSelf()) << "no stale rows under the message";
            EXPECT_FALSE(TextOf(row->userScore).empty()) << "the rows keep their content";
        }
    }

    // The next fetch that succeeds shows the board again, with no message.
    panel->DisablePanel();
    {
        std::lock_guard lock(mutex);
        boardStatus = 200;
        board = Board(3);
    }
    Open();
    EXPECT_FALSE(panel->fetchFailed->ActiveSelf());
    ASSERT_EQ(panel->Rows().size(), 3u);
    for (const auto* row : panel->Rows()) EXPECT_TRUE(row->GetGameObject().ActiveSelf());
    panel->DisablePanel();
    SetBoard("[]");
    Open();
    EXPECT_TRUE(panel->emptyBoard->ActiveSelf());
    EXPECT_FALSE(panel->fetchFailed->ActiveSelf());
}

TEST_F(LeaderboardTest, ThePlayersRowIsPinnedUnderTheListWhileItIsOutOfSight) {
    engine::PersistentStore::Get().SetString("MzUserData", kProfile);
    auto pinnedShown = [&] { return panel->pinnedRow->GetGameObject().ActiveInHierarchy(); };
    // Not among the top rows: the own-rank route answers with the real rank.
    SetBoard(Board(30));
    {
        std::lock_guard lock(mutex);
        ownRank = {200, Entry(kOwnName, 2, 157, R"({"Gender":"Female"})"), "application/json"};
    }
    Build();
    Open();
    ASSERT_TRUE(Until([&] { return pinnedShown(); }));
    EXPECT_EQ(TextOf(panel->pinnedRow->userRank), "157");
    EXPECT_EQ(TextOf(panel->pinnedRow->userName), "Mia");
    EXPECT_EQ(TextOf(panel->pinnedRow->userScore), "2");
    EXPECT_EQ(panel->pinnedRow->rowBg->sprite, panel->pinnedRow->userRowSprite);
    const auto rank = server.Requests().back();
    EXPECT_EQ(rank.target, "/rank?publicKey=key&userGuid=guid1");

    // No entry yet (404), or a failed route: no pinned row.
    for (const TestWebServer::Reply& reply :
         {TestWebServer::Reply{404, "none"}, TestWebServer::Reply{500, "x"},
          TestWebServer::Reply{200, "[1]", "application/json"}}) {
        panel->DisablePanel();
        {
            std::lock_guard lock(mutex);
            ownRank = reply;
        }
        const std::size_t before = server.Requests().size();
        Open();
        ASSERT_TRUE(Until([&] { return server.Requests().size() > before + 1; }));
        harness.Frames(3);
        EXPECT_FALSE(pinnedShown()) << reply.status;
        EXPECT_FALSE(panel->OwnEntry().has_value());
    }

    // Among the rows: pinned only once the own row is scrolled out of the viewport, with the rank
    // it shares on the list.
    panel->DisablePanel();
    SetBoard("[" + Entry("A", 9, 1, "") + "," + Entry(kOwnName, 9, 2, R"({"Gender":"Female"})") +
             "," + Board(28).substr(1));
    Open();
    harness.Frames(2);
    EXPECT_FALSE(pinnedShown());
    auto* scroll = panel->viewport->GetGameObject().GetComponent<engine::ScrollRect>();
    ASSERT_NE(scroll, nullptr);
    scroll->SetVerticalNormalizedPosition(0);
    harness.Frames(2);
    EXPECT_TRUE(pinnedShown());
    EXPECT_EQ(TextOf(panel->pinnedRow->userRank), "1");
    scroll->SetVerticalNormalizedPosition(1);
    harness.Frames(2);
    EXPECT_FALSE(pinnedShown());
}

TEST(LeaderboardRow, GenderOutsideTheEnumerationIsAnError) {
    mztest::EngineHarness h;
    auto& row = h.CreateObject("Row").AddComponent<MzLeaderBoardDataRow>();
    EXPECT_THROW(row.SetGender(static_cast<Gender>(7)), std::out_of_range);
    EXPECT_NO_THROW(row.SetGender(Gender::None));
}

}  // namespace

TEST(LeaderboardSeed, BotScoresDrawBothEndsOfAnyRange) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    struct Case {
        int min, max;
    };
    engine::Random::Seed(11);
    for (const auto [min, max] :
         {Case{0, 3}, Case{kMax - 2, kMax}, Case{kMin, kMin + 1}, Case{7, 7}}) {
        SCOPED_TRACE(std::to_string(min) + ".." + std::to_string(max));
        std::set<int> seen;
        for (int i = 0; i < 400; ++i) {
            const int v = MzLeaderBoard::BotScore(min, max);
            ASSERT_GE(v, min);
            ASSERT_LE(v, max);
            seen.insert(v);
        }
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(static_cast<std::int64_t>(max) - min + 1));
    }
    // The whole range of ints: neither half is left out.
    bool negative = false, positive = false;
    for (int i = 0; i < 200; ++i)
        (MzLeaderBoard::BotScore(kMin, kMax) < 0 ? negative : positive) = true;
    EXPECT_TRUE(negative && positive);
}
