// A tic-tac-toe level rendered offscreen: a match waiting in slow motion with its decision clock, a
// symbol popping in with its burst, a won level with its line and its reward flying to the counter,
// and a time-out's card. Each is checked where it matters (the player's symbol on the first tile
// kicked, the clock and the line in the player's colour, the reward's gold) and, with
// MZ_SCREENS_DIR set, written there as a PNG (docs/ holds the README's).

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "content/effects/points_flight.h"
#include "content/level_shell.h"
#include "content/level_table.h"
#include "content/tictactoe/level.h"
#include "content/tictactoe/slow_motion_countdown.h"
#include "flow/level_manager.h"
#include "flow/ui_tap.h"
#include "modes/tictactoe/board_manager.h"
#include "modes/tictactoe/line_manager.h"
#include "modes/tictactoe/match_manager.h"
#include "modes/tictactoe/player.h"
#include "modes/tictactoe/tile.h"
#include "platform/core/camera.h"
#include "platform/core/scene.h"
#include "platform/random/random.h"
#include "platform/render/render_system.h"
#include "platform/ui/text.h"
#include "support/engine_fixture.h"
#include "support/returning_player.h"
#include "toolkit/input/click_to_select.h"
#include "ui/level_failed_panel.h"

namespace {

using S = TicTacToeTileState;

constexpr int kWidth = 540;
constexpr int kHeight = 960;

engine::EngineConfig ScreenConfig() {
    engine::EngineConfig config;
    config.screenWidth = kWidth;
    config.screenHeight = kHeight;
    return config;
}

// The cell a sensible player takes: a win, else a block, else the centre, else the first free.
::Cell Sensible(const TicTacToeBoard& board) {
    const auto free = board.EmptyCells(false);
    for (S side : {S::PlayerFilled, S::OpponentFilled})
        for (const ::Cell& c : free) {
            TicTacToeBoard trial = board;
            trial.Set(c, side);
            if (trial.FindLine(side)) return c;
        }
    if (board.At(1, 1) == S::Empty) return {1, 1};
    return free.front();
}

class TicTacToeScreensTest : public ::testing::Test {
  protected:
    void SetUp() override {
        MzLevelManager::ResetHomeScreenShown();
        mztest::StoreProfile();
        if (!Render().OpenWindow(kWidth, kHeight, "Mz Football match", true))
            GTEST_SKIP() << "no offscreen GL context: " << Render().LastError();
        static const content::LevelEntry entry{.scene = 1, .mode = content::LevelMode::TicTacToe};
        harness.LoadScene("Level 1", [this](engine::Scene& scene) {
            shell = content::BuildLevelShell(scene, entry);
            match = content::BuildTicTacToeLevel(shell, {});
        });
    }
    void TearDown() override { MzLevelManager::ResetHomeScreenShown(); }

    engine::RenderSystem& Render() { return harness.GetEngine().GetSystem<engine::RenderSystem>(); }
    MzLevelManager& Level() { return *MzLevelManager::Instance(); }

    void Capture(const std::string& name) {
        ASSERT_TRUE(Render().ReadPixels(pixels, width, height));
        ASSERT_EQ(width, kWidth);
        if (const char* dir = std::getenv("MZ_SCREENS_DIR")) {
            EXPECT_TRUE(Render().SaveScreenshot(std::string(dir) + "/screen_" + name + ".png"));
        }
    }
    glm::vec2 ScreenOf(const glm::vec3& world) const {
        return glm::vec2(match.camera->WorldToScreenPoint(world));
    }
    // The colour at a screen point (origin bottom-left, like the pointer).
    glm::vec3 At(glm::vec2 p) const {
        const int x = static_cast<int>(p.x), y = height - 1 - static_cast<int>(p.y);
        const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
        return glm::vec3(pixels[i], pixels[i + 1], pixels[i + 2]) / 255.0f;
    }
    static bool Bluish(glm::vec3 c) { return c.b > 0.6f && c.b > c.r + 0.3f; }
    static bool Golden(glm::vec3 c) { return c.r > 0.8f && c.g > 0.6f && c.b < 0.35f; }
    // Pixels inside a box around a screen point that pass a test.
    int CountAround(glm::vec2 centre, float half, bool (*test)(glm::vec3)) const {
        int n = 0;
        for (float y = centre.y - half; y <= centre.y + half; y += 2)
            for (float x = centre.x - half; x <= centre.x + half; x += 2)
                if (x >= 0 && y >= 0 && x < width && y < height && test(At({x, y}))) ++n;
        return n;
    }

    // Plays on to the end, a sensible player tapping as soon as it may.
    void PlayToTheEnd() {
        for (int guard = 0; guard < 6000 && Level().LevelState != MzLevelState::End; ++guard) {
            harness.Frames(1);
            if (TicTacToeMatchManager::IsPlayerTurn() && match.clickToSelect->isEnabled &&
                !match.player->HasTarget && Level().LevelState == MzLevelState::Progress) {
                const ::Cell c = Sensible(match.board->Board());
                harness.Tap(ScreenOf(match.Tile(c.row, c.column)->GetTransform().Position()));
                harness.Frames(3);
            }
        }
    }

    mztest::EngineHarness harness{ScreenConfig()};
    content::LevelShell shell;
    content::TicTacToeMatch match;
    std::vector<std::uint8_t> pixels;
    int width = 0, height = 0;
};

TEST_F(TicTacToeScreensTest, AMatchInProgressAndAWonLevel) {
    engine::Random::Seed(12);
    ASSERT_TRUE(harness.FramesUntil([&] { return Level().LevelState == MzLevelState::Load; }, 400));
    Level().StartLevel();
    harness.Frames(40);
    harness.Tap(ScreenOf(match.Tile(1, 1)->GetTransform().Position()));
    // The opponent answers and the ball comes back: the player's turn again, in slow motion.
    ASSERT_TRUE(harness.FramesUntil(
        [&] {
            return TicTacToeMatchManager::IsPlayerTurn() &&
                   match.board->Board().At(1, 1) == S::PlayerFilled &&
                   match.clickToSelect->isEnabled && match.countdown->Running();
        },
        600));
    harness.Frames(20);
    Capture("match");
    EXPECT_TRUE(Bluish(
        At(ScreenOf(match.Tile(1, 1)->GetTransform().Position() + glm::vec3(0.25f, 0.25f, -0.1f)))))
        << "the player's cross on the centre tile";
    ASSERT_TRUE(match.countdown->Running()) << "still waiting for the tap";
    EXPECT_GT(CountAround(mztest::ScreenCentre(*match.countdown->view), 40, Bluish), 40)
        << "the decision clock in the player's colour";

    // The next cross pops in with its burst.
    const ::Cell next = Sensible(match.board->Board());
    harness.Tap(ScreenOf(match.Tile(next.row, next.column)->GetTransform().Position()));
    engine::GameObject& cross = *match.Tile(next.row, next.column)->GetGameObject().FindChild("X");
    ASSERT_TRUE(harness.FramesUntil([&] { return cross.ActiveSelf(); }, 300));
    harness.Frames(4);
    Capture("match_pop");
    EXPECT_LT(cross.GetTransform().LocalScale().x, 1.0f) << "still growing";

    PlayToTheEnd();
    ASSERT_EQ(Level().LevelState, MzLevelState::End);
    ASSERT_TRUE(match.line->LineSeq().size() == 3)
        << "the sensible player beats the first level's AI";
    harness.Frames(90);  // the line has grown
    Capture("match_won");
    const auto& seq = match.line->LineSeq();
    EXPECT_TRUE(Bluish(At(ScreenOf(seq[1]->Position())))) << "the line crosses the middle tile";
}

TEST_F(TicTacToeScreensTest, TheRewardFliesToTheCounter) {
    engine::Random::Seed(12);
    ASSERT_TRUE(harness.FramesUntil([&] { return Level().LevelState == MzLevelState::Load; }, 400));
    Level().StartLevel();
    harness.Frames(40);
    PlayToTheEnd();
    ASSERT_EQ(Level().LevelState, MzLevelState::End);
    ASSERT_EQ(shell.pointsFlight->parent->ChildCount(), 1);
    harness.Seconds(0.55);
    ASSERT_EQ(shell.pointsFlight->parent->ChildCount(), 1);
    Capture("points_flight");
    const engine::GameObject& flight = shell.pointsFlight->parent->GetChild(0).GetGameObject();
    EXPECT_GT(CountAround(mztest::ScreenCentre(flight), 30, Golden), 10)
        << "the gold +10 in flight";
}

TEST_F(TicTacToeScreensTest, ATimeOutEndsOnItsOwnCard) {
    engine::Random::Seed(12);
    ASSERT_TRUE(harness.FramesUntil([&] { return Level().LevelState == MzLevelState::Load; }, 400));
    Level().StartLevel();
    harness.Frames(40);
    harness.Tap(ScreenOf(match.Tile(1, 1)->GetTransform().Position()));
    ASSERT_TRUE(harness.FramesUntil([&] { return match.countdown->Running(); }, 1200));
    ASSERT_TRUE(harness.FramesUntil([&] { return Level().LevelState == MzLevelState::End; }, 400));
    harness.Seconds(2.8);
    ASSERT_TRUE(shell.levelFailedPanel->GetGameObject().ActiveInHierarchy());
    Capture("level_failed_timeout");
    EXPECT_EQ(shell.failedMessage->GetText(), "Time's up!");
    const glm::vec2 ribbon =
        mztest::ScreenCentre(*shell.levelFailedPanel->GetGameObject().FindDescendant("Ribbon"));
    const glm::vec3 c = At(ribbon + glm::vec2(0, 20));
    EXPECT_TRUE(c.r > c.g + 0.3f && c.r > c.b + 0.3f) << "the failed card's red ribbon";
}

}  // namespace
