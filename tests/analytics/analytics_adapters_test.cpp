// The adapters in a running game: which level events become reports, with which level number and
// mode, the development lines, and what a duplicate adapter does.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "analytics/analytics_record.h"
#include "analytics/brenn_analytics.h"
#include "analytics/level_reports.h"
#include "analytics/tovan_analytics.h"
#include "flow/level_manager.h"
#include "flow/restart_button.h"
#include "platform/core/scene.h"
#include "platform/store/persistent_store.h"
#include "support/engine_fixture.h"

namespace {

namespace fs = std::filesystem;

// A game of its own: the first scene with both adapters, a level scene "Level 1" with a level
// manager (and, when asked, a copy of the adapter), and the analytics log in a folder of its own.
struct Game {
    explicit Game(bool enableLogs = false, bool copyInLevel = false) {
        dir = fs::temp_directory_path() /
              ("mz_analytics_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
               std::to_string(getpid()));
        fs::remove_all(dir);
        Service().OpenLog(dir);
        engine::PersistentStore::Get().SetInt("MzLevelNumber", 7);
        harness.GetEngine().RegisterScene("Level 1", [this, copyInLevel](engine::Scene& s) {
            level = &s.CreateObject("LevelManager").AddComponent<MzLevelManager>();
            if (copyInLevel) s.CreateObject("Copy").AddComponent<MzTovanAnalytics>();
        });
        harness.LoadScene("Splash", [enableLogs](engine::Scene& s) {
            auto& tovan = s.CreateObject("TovanAnalytics").AddComponent<MzTovanAnalytics>();
            tovan.enableLogs = enableLogs;
            tovan.currentLevelMode = [] { return std::string("TicTacToe"); };
            s.CreateObject("BrennAnalytics").AddComponent<MzBrennAnalytics>().enableLogs =
                enableLogs;
        });
        harness.Frames(1);
        harness.GetEngine().LoadSceneNow("Level 1");
        harness.Frames(1);  // the level manager starts: state Start
    }
    ~Game() { fs::remove_all(dir); }

    MzLevelReports& Service() { return harness.GetEngine().GetSystem<MzLevelReports>(); }

    // The logged reports as "Report level mode".
    std::vector<std::string> Reports() {
        Service().Flush();
        std::vector<std::string> out;
        for (const auto& r : ReadAnalyticsLog(dir).records)
            out.push_back(r.report + " " + std::to_string(r.level) + " " + r.mode);
        return out;
    }

    template <class Button>
    void Press() {
        auto& button = harness.CreateObject("Button").AddComponent<Button>();
        MzUIButtonEvent::Trigger(&button);
    }

    mztest::EngineHarness harness;
    fs::path dir;
    MzLevelManager* level = nullptr;
};

TEST(AnalyticsAdapterTest, EachOutcomeOfALevelIsReportedWithItsLevelNumberAndMode) {
    struct Case {
        const char* name;
        void (MzLevelManager::*end)();
        std::vector<std::string> reports;
    };
    const Case cases[] = {
        {"won",
         &MzLevelManager::LevelComplete,
         {"LevelStart 7 TicTacToe", "GameplayStart 7 TicTacToe", "LevelComplete 7 TicTacToe"}},
        {"lost",
         &MzLevelManager::LevelFailed,
         {"LevelStart 7 TicTacToe", "GameplayStart 7 TicTacToe", "LevelFailed 7 TicTacToe"}},
        // A draw is reported too, so the statistics tell it from a level left without an outcome.
        {"draw",
         &MzLevelManager::LevelDraw,
         {"LevelStart 7 TicTacToe", "GameplayStart 7 TicTacToe", "LevelDraw 7 TicTacToe"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game game;
        game.harness.Seconds(2.5);  // Load is not reported
        game.level->StartLevel();
        (game.level->*c.end)();
        game.level->LevelFailed();  // only the first outcome counts
        EXPECT_EQ(game.Reports(), c.reports);
    }
}

TEST(AnalyticsAdapterTest, ARestartPressIsReportedAndOtherButtonsAreNot) {
    Game game;
    game.level->LevelFailed();
    game.Press<MzUIButton>();
    MzUIButtonEvent::Trigger<MzUIButton>(nullptr);
    game.Press<MzRestartButton>();
    EXPECT_EQ(game.Reports(),
              (std::vector<std::string>{"LevelStart 7 TicTacToe", "LevelFailed 7 TicTacToe",
                                        "LevelRestart 7 TicTacToe"}));
}

TEST(AnalyticsAdapterTest, ReportLinesOnlyInDevelopmentRunsWithEnableLogs) {
    struct Case {
        bool dev, enableLogs;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {false, true, {}},
        {true, false, {}},
        // The second publisher's adapter forwards nothing and keeps only the base's play line.
        {true,
         true,
         {"TovanAnalytics (MzTovanAnalytics) => Game Start",
          "TovanAnalytics (MzTovanAnalytics) => Level Start",
          // Newest subscriber first.
          "BrennAnalytics (MzBrennAnalytics) => Gameplay Start",
          "TovanAnalytics (MzTovanAnalytics) => Gameplay Start",
          "TovanAnalytics (MzTovanAnalytics) => Level Complete",
          "TovanAnalytics (MzTovanAnalytics) => Level Restart"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dev " << c.dev << ", enableLogs " << c.enableLogs);
        engine::Log::SetDevelopment(c.dev);
        Game game(c.enableLogs);
        game.level->StartLevel();
        game.level->LevelComplete();
        game.Press<MzRestartButton>();
        std::vector<std::string> lines;
        for (const auto& l : game.harness.Log().Lines())
            if (l.text.find(" => ") != std::string::npos) lines.push_back(l.text);
        engine::Log::SetDevelopment(false);
        EXPECT_EQ(lines, c.lines);
        // The reports themselves do not depend on the log.
        EXPECT_EQ(game.Reports().size(), 4u);
    }
}

TEST(AnalyticsAdapterTest, ACopyInALaterSceneReportsNothingAndIsDestroyedAtItsStart) {
    Game game(false, true);
    EXPECT_EQ(game.harness.ActiveScene().Find("Copy"), nullptr);
    game.level->StartLevel();
    game.Press<MzRestartButton>();
    EXPECT_EQ(game.Reports(),
              (std::vector<std::string>{"LevelStart 7 TicTacToe", "GameplayStart 7 TicTacToe",
                                        "LevelRestart 7 TicTacToe"}));
    // The first adapter went on with the game; it is the one registered.
    ASSERT_NE(MzTovanAnalytics::Instance(), nullptr);
    EXPECT_EQ(MzTovanAnalytics::Instance()->GetGameObject().Name, "TovanAnalytics");
}

TEST(AnalyticsAdapterTest, AnUnknownLevelStateIsAnArgumentError) {
    Game game;
    try {
        MzLevelStateEvent::Trigger(static_cast<MzLevelState>(9));
        FAIL() << "no error";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "state");
    }
}

}  // namespace
