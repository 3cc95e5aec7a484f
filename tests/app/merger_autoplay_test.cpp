// The bot plays both modes on the real executable headless: sixteen levels to their end panels,
// merge levels among them won and lost, and a merge board that a restart of the game on the same
// store brings back unit for unit.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "content/game/game_content.h"
#include "content/level_table.h"
#include "platform/store/store.h"
#include "support/run_shell.h"
#include "support/temp_dir.h"

namespace {

std::string RunGame(const std::string& args, int& status) {
    return mztest::RunShell(std::string(MZ_EXE) + " " + args + " 2>/dev/null", status);
}

struct ResultLine {
    int level = 0;
    std::string outcome;
};

// "level N: <outcome>, points P, wins W"
bool Parse(const std::string& line, ResultLine& r) {
    int points = 0, wins = 0, used = 0;
    char outcome[16] = {};
    if (std::sscanf(line.c_str(), "level %d: %15[a-z ], points %d, wins %d%n", &r.level, outcome,
                    &points, &wins, &used) != 4 ||
        used != static_cast<int>(line.size()))
        return false;
    r.outcome = outcome;
    return true;
}

// The units of the stored player board: tile id -> unit level (empty tiles left out).
std::vector<std::pair<int, int>> Board(const std::filesystem::path& store) {
    const std::string text = engine::Store::OpenFile(store).GetString("Player 1");
    std::vector<std::pair<int, int>> units;
    if (text.empty()) return units;
    const nlohmann::json board = nlohmann::json::parse(text);
    for (const auto& item : board["items"])
        if (!item["isEmpty"].get<bool>())
            units.emplace_back(item["id"]["id"].get<int>(),
                               item["mergeableObjectId"]["id"].get<int>());
    return units;
}

TEST(MergerAutoplayTest, SixteenLevelsOfBothModesMergeLevelsWonAndLost) {
    // Seeded runs, each the same every time; a few of them, as the bot's luck in tic-tac-toe
    // decides how far into the table sixteen levels reach.
    std::set<std::string> mergeOutcomes, tttOutcomes;
    int spawns = 0, fights = 0;
    for (unsigned seed : {3u, 4u, 14u}) {
        SCOPED_TRACE(seed);
        const mztest::TempDir dir;
        const auto trace = dir.Path() / "trace.jsonl";
        int status = -1;
        const std::string out =
            RunGame("--headless --fresh --autoplay --levels 16 --seconds 3000 --seed " +
                        std::to_string(seed) + " --trace " + trace.string(),
                    status);
        ASSERT_EQ(status, 0) << out;
        std::istringstream lines(out);
        int results = 0;
        for (std::string line; std::getline(lines, line); ++results) {
            ResultLine r;
            ASSERT_TRUE(Parse(line, r)) << line;
            content::RegisterGameLevels();
            const content::LevelEntry* entry = content::FindLevel(r.level);
            ASSERT_NE(entry, nullptr) << line;
            (entry->mode == content::LevelMode::Merger ? mergeOutcomes : tttOutcomes)
                .insert(r.outcome);
        }
        EXPECT_EQ(results, 16) << out;

        // The merge levels are played through the buttons: units bought, fights started.
        std::ifstream in(trace);
        for (std::string l; std::getline(in, l);) {
            const std::string type = nlohmann::json::parse(l)["type"];
            if (type == "TilesBaseEvent") ++spawns;
            if (type.ends_with("MzMergerSpecificEvents")) ++fights;
        }
        if (mergeOutcomes.count("won") && mergeOutcomes.count("lost")) break;
    }
    EXPECT_FALSE(tttOutcomes.empty());
    EXPECT_TRUE(mergeOutcomes.count("won"));
    EXPECT_TRUE(mergeOutcomes.count("lost"));
    EXPECT_GT(spawns, 4);
    EXPECT_GE(fights, 3);
}

TEST(MergerAutoplayTest, ARestartOnTheSameStoreRestoresTheBoard) {
    const mztest::TempDir temp;
    const auto& dir = temp.Path();
    ASSERT_FALSE(dir.empty());
    const std::string store = (dir / "store.db").string();

    // One merge level played to its end panel: the units bought stay on the board.
    int status = -1;
    RunGame("--headless --store " + store + " --level 4 --autoplay --levels 1 --seconds 600",
            status);
    ASSERT_EQ(status, 0);
    const auto before = Board(store);
    ASSERT_FALSE(before.empty());

    // The game again on the same store, left on the level's home screen a few seconds.
    const auto trace = dir / "restart.jsonl";
    RunGame("--headless --store " + store + " --seconds 8 --trace " + trace.string(), status);
    ASSERT_EQ(status, 0);
    bool loaded = false;
    std::ifstream in(trace);
    for (std::string l; std::getline(in, l);) {
        const auto j = nlohmann::json::parse(l);
        if (j["type"] == "SceneSwitch" && j["fields"]["scene"] == "Level 4") loaded = true;
    }
    EXPECT_TRUE(loaded) << "the restart goes back to the merge level";
    EXPECT_EQ(Board(store), before);
}

}  // namespace
