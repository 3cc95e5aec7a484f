// The game against the real leaderboard server on a loopback port, over HTTPS with a certificate
// made for the test: the bot's wins reach the board and the panel shows the player's row, the
// seeding command adds its bots, a server that cannot be trusted is refused, and a server that is
// gone, slow or talking nonsense never holds up a level.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "content/leaderboard_panel.h"
#include "content/level_shell.h"
#include "content/level_table.h"
#include "content/ui_kit.h"
#include "flow/game_manager.h"
#include "flow/level_manager.h"
#include "platform/net/web_client.h"
#include "platform/store/persistent_store.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "server/server_process.h"
#include "social/leaderboard.h"
#include "social/leaderboard_client.h"
#include "social/leaderboard_data_row.h"
#include "social/user_data.h"
#include "support/engine_fixture.h"
#include "support/returning_player.h"
#include "support/run_shell.h"
#include "support/test_certs.h"
#include "support/test_web_server.h"
#include "ui/gameplay_ui_manager.h"
#include "ui/level_complete_panel.h"
#include "util/utilities.h"

namespace {

using namespace std::chrono_literals;
using mz::server::testing::RunLeaderboard;
using mz::server::testing::ServerProcess;
using mz::server::testing::TempDir;

// What one run of the game left behind, with normal output and errors kept apart so that result
// lines and log messages can be counted separately.
struct GameRun {
    int status = -1;
    std::vector<std::string> out;  // standard output, by line
    std::string err;
};

// Runs the game's executable with its settings read from `configDir` only.
GameRun RunGame(const std::filesystem::path& configDir, const std::string& args) {
    // Errors go to a file because the shell call hands back a single stream. Each run in the same
    // folder overwrites the file, so it is read right after the run.
    const auto errFile = configDir / "stderr.txt";
    const std::string cmd = "XDG_CONFIG_HOME=" + configDir.string() + " " + MZ_EXE + " " + args +
                            " 2>" + errFile.string() + " </dev/null";
    GameRun run;
    std::istringstream lines(mztest::RunShell(cmd, run.status));
    for (std::string line; std::getline(lines, line);) run.out.push_back(line);
    std::ifstream err(errFile);
    run.err.assign(std::istreambuf_iterator<char>(err), std::istreambuf_iterator<char>());
    return run;
}

// Counts lines that contain the text, each at most once however often it occurs there.
int CountLines(const GameRun& run, const std::string& part) {
    int n = 0;
    for (const auto& line : run.out) n += line.find(part) != std::string::npos;
    return n;
}

// Counts occurrences in the whole text. The search resumes one character further on, so
// overlapping matches count too.
int CountIn(const std::string& text, const std::string& part) {
    int n = 0;
    for (auto pos = text.find(part); pos != std::string::npos; pos = text.find(part, pos + 1)) ++n;
    return n;
}

// A board on a real server over HTTPS.
class BoardServer {
  public:
    // The board is created in the database first, because that command prints the public key as
    // its first line; the server then starts on the same database. Extra arguments go to the
    // server only.
    explicit BoardServer(const std::string& cert, const std::string& key,
                         std::vector<std::string> extra = {}) {
        const std::string db = (dir.Path() / "board.db").string();
        const auto created = RunLeaderboard({"board", "create", "e2e", "--db", db});
        publicKey = created.out.substr(0, created.out.find_first_of("\r\n"));
        std::vector<std::string> args{"--db", db, "--cert", cert, "--key", key};
        args.insert(args.end(), extra.begin(), extra.end());
        server = std::make_unique<ServerProcess>(args);
    }
    // An empty key means that creating the board printed nothing usable, so a running server alone
    // is not enough.
    bool Ready() const { return server->Ready() && !publicKey.empty(); }
    std::string Url() const { return server->Url(); }

    // Members are destroyed in reverse order, so the server goes before the folder that holds its
    // database.
    TempDir dir;
    std::string publicKey;
    std::unique_ptr<ServerProcess> server;
};

// Frames a millisecond apart (the network runs on the wall clock) until the condition holds.
bool Until(mztest::EngineHarness& h, const std::function<bool()>& done,
           std::chrono::seconds limit = 30s) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < until) {
        h.Frames(1);
        std::this_thread::sleep_for(1ms);
    }
    return done();
}

// Every entry of the board, fetched on a fresh identity.
std::vector<LeaderboardEntry> WholeBoard(const BoardServer& board, const std::string& ca) {
    mztest::EngineHarness h;
    auto& client = LeaderboardClient::Current();
    client.SetSettings({board.Url(), board.publicKey, ca});
    std::optional<std::optional<std::vector<LeaderboardEntry>>> got;
    client.FetchBoard(board.publicKey, false, [&](auto entries) { got = std::move(entries); });
    Until(h, [&] { return got.has_value(); });
    return got && *got ? **got : std::vector<LeaderboardEntry>{};
}

// The cached user data and the public key are static and would pass from one test to the next, so
// the fixture clears the user data on both sides of a test and the key after it.
class LeaderboardEndToEnd : public ::testing::Test {
  protected:
    void SetUp() override {
        MzLeaderBoard::ForgetUserData();
        certs = &mztest::TestCerts::Shared();
    }
    void TearDown() override {
        MzLeaderBoard::ForgetUserData();
        MzGameManager::PublicLeaderboardKey.clear();
    }
    const mztest::TestCerts* certs = nullptr;
    TempDir home;
};

TEST_F(LeaderboardEndToEnd, EveryWonLevelUploadsAndThePanelShowsThePlayersRow) {
    BoardServer board(certs->serverCert, certs->serverKey);
    ASSERT_TRUE(board.Ready());
    // The service comes from the settings file, its CA path relative to the file.
    std::filesystem::create_directories(home.Path() / "mzfootball");
    std::filesystem::copy_file(certs->caCert, home.Path() / "mzfootball" / "board-ca.pem");
    std::ofstream(home.Path() / "mzfootball" / "settings.json")
        << R"({"leaderboard":")" << board.Url() << R"(","leaderboard-key":")" << board.publicKey
        << R"(","leaderboard-ca":"board-ca.pem"})";
    const std::string store = (home.Path() / "game.db").string();

    const GameRun run =
        RunGame(home.Path(),
                "--headless --autoplay --dev --levels 5 --seed 7 --seconds 1500 --store " + store);
    ASSERT_EQ(run.status, 0) << run.err;
    const int wins = CountLines(run, ": won,");
    ASSERT_GT(wins, 0) << "this seed wins a level";
    EXPECT_EQ(CountIn(run.err, "Leaderboard entry uploaded: "), wins) << run.err;
    for (int w = 1; w <= wins; ++w)
        EXPECT_EQ(CountIn(run.err, " with " + std::to_string(w) + "\n"), 1) << "score " << w;
    EXPECT_EQ(CountIn(run.err, "Leaderboard upload failed"), 0) << run.err;

    // The same player opens the ranking.
    mztest::EngineHarness h;
    engine::PersistentStore::Use(engine::Store::OpenFile(store));
    const auto profile = MzUserData::GetUserData();
    ASSERT_TRUE(profile.has_value()) << "the bot filled the profile panel";
    LeaderboardClient::Current().SetSettings({board.Url(), board.publicKey, certs->caCert});
    MzGameManager::PublicLeaderboardKey = board.publicKey;
    MzLeaderBoard* panel = nullptr;
    h.LoadScene("Board", [&](engine::Scene& s) {
        panel = &content::BuildLeaderboardPanel(content::ui::Canvas(s, "UI"));
    });
    panel->EnablePanel();
    ASSERT_TRUE(Until(h, [&] { return !panel->loading->ActiveSelf() && !panel->Rows().empty(); }));
    int own = 0;
    for (MzLeaderBoardDataRow* row : panel->Rows()) {
        if (row->rowBg->sprite != row->userRowSprite) continue;
        ++own;
        EXPECT_EQ(row->userRank->GetText(), "1");
        EXPECT_EQ(row->userName->GetText(), profile->Name);
        EXPECT_EQ(row->userScore->GetText(), std::to_string(wins));
        EXPECT_EQ(row->genderIcon->sprite,
                  profile->Gender == Gender::Male ? row->maleSprite : row->femaleSprite);
    }
    EXPECT_EQ(own, 1);
}

TEST_F(LeaderboardEndToEnd, SeedingAddsTheBotsAndLeavesThePlayerANewIdentity) {
    BoardServer board(certs->serverCert, certs->serverKey, {"--max-entries", "500"});
    ASSERT_TRUE(board.Ready());
    const std::string store = (home.Path() / "game.db").string();
    const std::string service = " --leaderboard " + board.Url() + " --leaderboard-key " +
                                board.publicKey + " --leaderboard-ca " + certs->caCert;
    // The player has played and uploaded once.
    std::string before;
    {
        mztest::EngineHarness h;
        engine::PersistentStore::Use(engine::Store::OpenFile(store));
        mztest::StoreProfile(R"({"Name":"Mia","Gender":2,"TimeCreated":1234})");
        LeaderboardClient::Current().SetSettings({board.Url(), board.publicKey, certs->caCert});
        MzGameManager::PublicLeaderboardKey = board.publicKey;
        MzLeaderBoard::UploadLeaderboardEntry(7);
        ASSERT_TRUE(Until(h, [&] { return engine::WebClient::Current().Pending() == 0; }));
        before = LeaderboardClient::StoredUserGuid();
        ASSERT_FALSE(before.empty());
    }

    const GameRun run = RunGame(home.Path(), "leaderboard seed 5 5 --store " + store + service);
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.out.size(), 1u);
    EXPECT_EQ(run.out[0], "seeded 97 entries, 0 failed");

    const auto entries = WholeBoard(board, certs->caCert);
    ASSERT_EQ(entries.size(), 98u);
    std::map<std::string, int> byName;
    int fives = 0;
    for (const auto& e : entries) {
        ++byName[MzUtilities::ExtractLetters(e.Username)];
        fives += e.Score == 5;
    }
    EXPECT_EQ(fives, 97);
    EXPECT_EQ(byName["Elizabeth"], 2);
    EXPECT_EQ(byName["Mia"], 2) << "the bot Mia and the player";
    EXPECT_EQ(entries.front().Username, "Mia1234") << "the player's 7 wins lead";

    mztest::EngineHarness h;
    engine::PersistentStore::Use(engine::Store::OpenFile(store));
    EXPECT_NE(LeaderboardClient::StoredUserGuid(), before);
}

TEST_F(LeaderboardEndToEnd, AServerWhoseCertificateIsNotTrustedOrNamesAnotherHostIsRefused) {
    struct Case {
        const char* name;
        std::string cert, key;
    };
    const Case cases[] = {
        {"self-signed", certs->untrustedCert, certs->untrustedKey},
        {"another host", certs->otherHostCert, certs->otherHostKey},
    };
    for (const auto& c : cases) {
        BoardServer board(c.cert, c.key);
        ASSERT_TRUE(board.Ready()) << c.name;
        mztest::EngineHarness h;
        mztest::StoreProfile();
        LeaderboardClient::Current().SetSettings({board.Url(), board.publicKey, certs->caCert});
        MzGameManager::PublicLeaderboardKey = board.publicKey;
        MzLeaderBoard::ForgetUserData();
        MzLeaderBoard::UploadLeaderboardEntry(3);
        ASSERT_TRUE(Until(h, [&] { return engine::WebClient::Current().Pending() == 0; }))
            << c.name;
        EXPECT_TRUE(h.Log().ContainsError("Leaderboard authorization failed")) << c.name;
        EXPECT_EQ(LeaderboardClient::StoredUserGuid(), "") << c.name;
        // Nothing reached the board (asked by a client that trusts the certificate as it is).
        if (c.cert == certs->untrustedCert) {
            EXPECT_TRUE(WholeBoard(board, c.cert).empty()) << c.name;
        }
    }
}

TEST_F(LeaderboardEndToEnd, LevelsPlayToTheirEndWhateverTheServiceDoes) {
    mztest::TestWebServer slow;
    slow.Handle([](const mztest::TestWebServer::Seen&) {
        return mztest::TestWebServer::Reply{200, "[]", "application/json", 10000ms};
    });
    mztest::TestWebServer nonsense;
    nonsense.Handle([](const mztest::TestWebServer::Seen&) {
        return mztest::TestWebServer::Reply{200, "\x01garbage{[", "application/json"};
    });
    mztest::GarbageServer garbage;
    std::string stopped;
    {
        mztest::TestWebServer gone;
        stopped = gone.Url();
    }
    struct Case {
        const char* name;
        std::string url;
    };
    const Case cases[] = {{"stopped", stopped},
                          {"slow", slow.Url()},
                          {"nonsense", nonsense.Url()},
                          {"garbage", garbage.Url()}};
    for (const auto& c : cases) {
        const std::string store = (home.Path() / (std::string(c.name) + ".db")).string();
        const GameRun run = RunGame(
            home.Path(), "--headless --autoplay --levels 3 --seed 7 --seconds 1500 --store " +
                             store + " --leaderboard " + c.url + " --leaderboard-key k");
        EXPECT_EQ(run.status, 0) << c.name << ": " << run.err;
        int results = 0;
        for (const auto& line : run.out) results += line.rfind("level ", 0) == 0;
        EXPECT_EQ(results, 3) << c.name;
        // The progress is the bot's own: every won level counted once.
        mztest::EngineHarness h;
        engine::PersistentStore::Use(engine::Store::OpenFile(store));
        EXPECT_EQ(engine::PersistentStore::Get().GetInt("MzPlayerWinCount"),
                  CountLines(run, ": won,"))
            << c.name;
    }
}

// In a level, the won level's panel opens on time while the upload still waits for its answer.
TEST_F(LeaderboardEndToEnd, NoFrameWaitsForTheUpload) {
    mztest::TestWebServer slow;
    slow.Handle([](const mztest::TestWebServer::Seen&) {
        return mztest::TestWebServer::Reply{200, "guid", "text/plain", 10000ms};
    });
    MzLevelManager::ResetHomeScreenShown();
    mztest::EngineHarness h;
    mztest::StoreProfile();
    LeaderboardClient::Current().SetSettings({slow.Url(), "key", ""});
    MzLevelManager::UploadLeaderboardEntry = &MzLeaderBoard::UploadLeaderboardEntry;
    h.LoadScene("Boot", [](engine::Scene& s) {
        auto& gm = s.CreateObject("GameManager").AddComponent<MzGameManager>();
        gm.HasLeaderboard = true;
        gm.publicLeaderboardKey = "key";
    });
    h.Frames(1);
    static const content::LevelEntry entry{.scene = 1, .mode = content::LevelMode::TicTacToe};
    content::LevelShell shell;
    h.LoadScene("Level 1", [&](engine::Scene& s) { shell = content::BuildLevelShell(s, entry); });
    h.Seconds(3);
    shell.levelManager->StartLevel();
    h.Frames(2);
    shell.levelManager->LevelComplete();
    // The panel opens after the level's two seconds, as without a leaderboard.
    h.Seconds(2.2);
    EXPECT_TRUE(shell.levelCompletePanel->GetGameObject().ActiveSelf());
    EXPECT_EQ(engine::PersistentStore::Get().GetInt("MzPlayerWinCount"), 1);
    EXPECT_EQ(engine::PersistentStore::Get().GetInt("MzPoints"), 10);
    // The upload is on its way: asked for an identity that has not come yet.
    EXPECT_GT(engine::WebClient::Current().Pending(), 0u);
    ASSERT_TRUE(Until(
        h, [&] { return !slow.Requests().empty(); }, 10s));
    EXPECT_EQ(slow.Requests()[0].path, "/authorize");
    h.Frames(60);
    EXPECT_GT(engine::WebClient::Current().Pending(), 0u) << "still waiting, and the frames go on";
    MzLevelManager::UploadLeaderboardEntry = nullptr;
    MzLevelManager::ResetHomeScreenShown();
}

}  // namespace
