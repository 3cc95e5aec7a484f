// The profile panel and the leaderboard rendered offscreen over the first level's home screen. Each
// is checked where it matters (the submit button turns green once a name and a gender are chosen,
// the player's own row is gold) and, with MZ_SCREENS_DIR set, written there as a PNG (docs/ holds
// the README's).

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "content/game/game_content.h"
#include "flow/game_manager.h"
#include "flow/level_manager.h"
#include "flow/ui_tap.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/store/persistent_store.h"
#include "platform/ui/text.h"
#include "social/gender_selection.h"
#include "social/leaderboard.h"
#include "social/leaderboard_client.h"
#include "social/leaderboard_data_row.h"
#include "social/username_selection.h"
#include "support/returning_player.h"
#include "support/screen_capture.h"
#include "support/test_web_server.h"

namespace {

using namespace std::chrono_literals;

class SocialScreensTest : public mztest::ScreenCapture {
  protected:
    void SetUp() override {
        MzLevelManager::ResetHomeScreenShown();
        MzUsernameSelection::ClearSelection();
        MzGenderSelection::ClearSelection();
        MzLeaderBoard::ForgetUserData();
        OpenWindow("Mz Football social screens");
        if (IsSkipped()) return;
        content::RegisterGameScenes(harness.GetEngine());
    }
    void TearDown() override {
        MzLevelManager::ResetHomeScreenShown();
        MzUsernameSelection::ClearSelection();
        MzGenderSelection::ClearSelection();
        MzLeaderBoard::ForgetUserData();
        MzGameManager::PublicLeaderboardKey.clear();
    }

    void Boot(bool leaderboard) {
        harness.LoadScene("Boot", [leaderboard](engine::Scene& s) {
            auto& gm = s.CreateObject("GameManager").AddComponent<MzGameManager>();
            gm.HasLeaderboard = leaderboard;
            gm.publicLeaderboardKey = leaderboard ? "key" : "";
        });
        harness.Frames(1);
        harness.GetEngine().LoadSceneNow("Level 1");
        harness.Seconds(2.9);  // covered, then faded in on the home screen
    }
    engine::GameObject& Find(const char* name) { return *harness.ActiveScene().Find(name); }
};

TEST_F(SocialScreensTest, TheProfilePanelOverTheHomeScreen) {
    Boot(false);
    ASSERT_TRUE(Find("ProfilePanel").ActiveSelf()) << "a new player is asked for a profile";
    mztest::TapObject(harness, Find("UsernameField"));
    harness.Text("Mia");
    harness.Frames(2);
    mztest::TapObject(harness, Find("FemaleButton"));
    harness.Frames(6);
    Capture("profile");
    const glm::vec3 submit = At(mztest::ScreenCentre(Find("SubmitButton")) + glm::vec2(0, 25));
    EXPECT_GT(submit.g, submit.r + 0.2f) << "a green, pressable submit button";
    const glm::vec3 frame =
        At(mztest::ScreenCentre(Find("FemaleButtonSelected")) + glm::vec2(0, 82));
    EXPECT_GT(frame.r, frame.b + 0.3f) << "the gold frame round the chosen gender";
}

TEST_F(SocialScreensTest, TheLeaderboardWithThePlayersRow) {
    mztest::StoreProfile(R"({"Name":"Mia","Gender":2,"TimeCreated":638712345678901234})");
    mztest::TestWebServer server;
    server.Handle([](const mztest::TestWebServer::Seen& s) {
        if (s.path == "/authorize") return mztest::TestWebServer::Reply{200, "guid"};
        const char* rows[][3] = {{"Olivia6387", "48", "Female"},
                                 {"Jackson6387", "41", "Male"},
                                 {"Mia638712345678901234", "37", "Female"},
                                 {"Liam6387", "33", "Male"},
                                 {"Sophia6387", "29", "Female"},
                                 {"Noah6387", "24", "Male"},
                                 {"Emma6387", "18", "Female"},
                                 {"Ethan6387", "12", "Male"},
                                 {"Ava6387", "9", "Female"},
                                 {"Lucas6387", "4", "Male"}};
        std::string body = "[";
        int rank = 0;
        for (const auto& r : rows) {
            if (rank) body += ",";
            body += std::string(R"({"Username":")") + r[0] + R"(","Score":)" + r[1] +
                    R"(,"Rank":)" + std::to_string(++rank) + R"(,"Extra":"{\"Gender\":\")" + r[2] +
                    R"(\"}"})";
        }
        return mztest::TestWebServer::Reply{200, body + "]", "application/json"};
    });
    LeaderboardClient::Current().SetSettings({server.Url(), "key", ""});
    Boot(true);
    mztest::TapObject(harness, Find("LeaderboardButton"));
    auto* board = harness.ActiveScene().Find("LeaderboardPanel")->GetComponent<MzLeaderBoard>();
    ASSERT_TRUE(board->GetGameObject().ActiveSelf());
    const auto limit = std::chrono::steady_clock::now() + 20s;
    while ((board->Rows().empty() || board->loading->ActiveSelf()) &&
           std::chrono::steady_clock::now() < limit) {
        harness.Frames(1);
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_EQ(board->Rows().size(), 10u);
    harness.Seconds(0.5);  // the card's pop has settled
    Capture("leaderboard");
    const glm::vec3 own =
        At(mztest::ScreenCentre(board->Rows()[2]->GetGameObject()) + glm::vec2(40, 0));
    EXPECT_GT(own.r, own.b + 0.3f) << "the player's own row is gold";
    const glm::vec3 other =
        At(mztest::ScreenCentre(board->Rows()[3]->GetGameObject()) + glm::vec2(40, 0));
    EXPECT_GT(other.b, 0.85f) << "the others are pale";
}

TEST_F(SocialScreensTest, ALongRankingPinsThePlayersRowUnderTheList) {
    mztest::StoreProfile(R"({"Name":"Mia","Gender":2,"TimeCreated":638712345678901234})");
    mztest::TestWebServer server;
    server.Handle([](const mztest::TestWebServer::Seen& s) {
        if (s.path == "/authorize") return mztest::TestWebServer::Reply{200, "guid"};
        if (s.path == "/rank")
            return mztest::TestWebServer::Reply{
                200,
                R"({"Username":"Mia638712345678901234","Score":6,"Rank":57,"Extra":"{\"Gender\":\"Female\"}"})",
                "application/json"};
        const char* names[] = {"Olivia", "Jackson", "Liam",  "Sophia",
                               "Noah",   "Emma",    "Ethan", "Ava"};
        std::string body = "[";
        for (int i = 0; i < 30; ++i) {
            if (i) body += ",";
            const int score = 60 - (i / 2) * 2;  // two by two: equal scores share a rank
            body += std::string(R"({"Username":")") + names[i % 8] + std::to_string(i) +
                    R"(","Score":)" + std::to_string(score) + R"(,"Rank":)" +
                    std::to_string(i + 1) + R"(,"Extra":"{\"Gender\":\")" +
                    (i % 2 ? "Male" : "Female") + R"(\"}"})";
        }
        return mztest::TestWebServer::Reply{200, body + "]", "application/json"};
    });
    LeaderboardClient::Current().SetSettings({server.Url(), "key", ""});
    Boot(true);
    mztest::TapObject(harness, Find("LeaderboardButton"));
    auto* board = harness.ActiveScene().Find("LeaderboardPanel")->GetComponent<MzLeaderBoard>();
    const auto limit = std::chrono::steady_clock::now() + 20s;
    while (!board->pinnedRow->GetGameObject().ActiveInHierarchy() &&
           std::chrono::steady_clock::now() < limit) {
        harness.Frames(1);
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_EQ(board->Rows().size(), 30u);
    ASSERT_TRUE(board->pinnedRow->GetGameObject().ActiveInHierarchy());
    harness.Seconds(0.5);
    Capture("leaderboard_pinned");
    const glm::vec3 pinned =
        At(mztest::ScreenCentre(board->pinnedRow->GetGameObject()) + glm::vec2(40, 0));
    EXPECT_GT(pinned.r, pinned.b + 0.3f) << "the player's own row, in gold, under the list";
    EXPECT_EQ(board->pinnedRow->userRank->GetText(), "57");
}

}  // namespace
