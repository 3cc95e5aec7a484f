// The key texts of a tic-tac-toe level read against what is behind them: each is rendered with and
// without it, and its solid pixels must stand at least 4.5:1 from the same pixels without it (the
// turn and result texts over the sky, the reward flying over the board, the labels on the pills
// and on the failed card).

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "content/effects/points_flight.h"
#include "content/level_shell.h"
#include "content/level_table.h"
#include "content/tictactoe/level.h"
#include "content/tictactoe/sensible_player.h"
#include "content/tictactoe/slow_motion_countdown.h"
#include "content/tictactoe/turn_result_text.h"
#include "flow/level_manager.h"
#include "modes/tictactoe/match_manager.h"
#include "modes/tictactoe/tile.h"
#include "platform/core/camera.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/random/random.h"
#include "platform/render/text_mesh_3d.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "support/returning_player.h"
#include "support/screen_capture.h"
#include "toolkit/input/click_to_select.h"
#include "ui/level_failed_panel.h"
#include "ui/points.h"

namespace {

constexpr double kReadable = 4.5;

class TextContrastTest : public mztest::ScreenCapture {
  protected:
    TextContrastTest() : ScreenCapture(1.0f / 30.0f) {}
    void SetUp() override {
        MzLevelManager::ResetHomeScreenShown();
        mztest::StoreProfile();
        OpenWindow("Mz Football contrast");
        if (IsSkipped()) return;
        static const content::LevelEntry entry{.scene = 1, .mode = content::LevelMode::TicTacToe};
        harness.LoadScene("Level 1", [this](engine::Scene& scene) {
            shell = content::BuildLevelShell(scene, entry);
            match = content::BuildTicTacToeLevel(shell, {});
        });
        engine::Random::Seed(12);
        ASSERT_TRUE(
            harness.FramesUntil([&] { return Level().LevelState == MzLevelState::Load; }, 400));
        Level().StartLevel();
        harness.Frames(40);
    }
    void TearDown() override {
        engine::Time::SetTimeScale(1);
        MzLevelManager::ResetHomeScreenShown();
    }
    MzLevelManager& Level() { return *MzLevelManager::Instance(); }

    // A UI label: its own rectangle, the label's object shown and hidden (its shadow stays).
    double OfLabel(engine::Text& text) {
        auto* rt = dynamic_cast<engine::RectTransform*>(&text.GetTransform());
        const auto c = rt->WorldCorners();
        engine::GameObject& go = text.GetGameObject();
        return Frozen([&] {
            return TextContrast([&](bool on) { go.SetActive(on); }, glm::vec2(c[0]),
                                glm::vec2(c[2]));
        });
    }
    // A text standing in the world: the box its laid-out size covers on screen.
    double OfWorldText(engine::TextMesh3D& text) {
        const glm::vec2 half = text.Size() * 0.5f;
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (float x : {-half.x, half.x})
            for (float y : {-half.y, half.y}) {
                const glm::vec2 p(match.camera->WorldToScreenPoint(
                    text.GetTransform().TransformPoint({x, y, 0})));
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
            }
        engine::GameObject& go = text.GetGameObject();
        return Frozen([&] { return TextContrast([&](bool on) { go.SetActive(on); }, lo, hi); });
    }
    // Measured with the game's clock stopped, so nothing behind the text moves in between.
    double Frozen(const std::function<double()>& measure) {
        const float scale = engine::Time::TimeScale();
        engine::Time::SetTimeScale(0);
        const double ratio = measure();
        engine::Time::SetTimeScale(scale);
        return ratio;
    }

    content::LevelShell shell;
    content::TicTacToeMatch match;
};

TEST_F(TextContrastTest, TurnAndResultTextsTheRewardAndTheLabelsOnThePills) {
    EXPECT_GE(OfLabel(*shell.points->text), kReadable) << "the points";

    harness.Tap(
        glm::vec2(match.camera->WorldToScreenPoint(match.Tile(1, 1)->GetTransform().Position())));
    ASSERT_TRUE(harness.FramesUntil(
        [&] { return TicTacToeMatchManager::IsPlayerTurn() && match.countdown->Running(); }, 600));
    harness.Seconds(0.3);
    auto* yours = match.playerTurnText->GetComponent<engine::TextMesh3D>();
    ASSERT_TRUE(yours && match.playerTurnText->ActiveInHierarchy());
    EXPECT_GE(OfWorldText(*yours), kReadable) << "\"Your turn\" over the sky";

    mztest::PlaySensiblyToTheEnd(harness, match);
    ASSERT_EQ(Level().LevelState, MzLevelState::End);
    harness.Seconds(0.4);
    engine::TextMesh3D& result = *match.turnResult->resultTxt;
    ASSERT_EQ(result.Text(), "You win!");
    EXPECT_GE(OfWorldText(result), kReadable) << "\"You win!\" over the sky";

    harness.Seconds(0.1);
    ASSERT_EQ(shell.pointsFlight->parent->ChildCount(), 1);
    engine::GameObject& flight = shell.pointsFlight->parent->GetChild(0).GetGameObject();
    auto* reward = flight.GetComponentInChildren<engine::Text>();
    ASSERT_NE(reward, nullptr);
    EXPECT_GE(OfLabel(*reward), kReadable) << "the flying reward";
}

TEST_F(TextContrastTest, TheFailedCardsMessageLevelAndTip) {
    harness.Tap(
        glm::vec2(match.camera->WorldToScreenPoint(match.Tile(1, 1)->GetTransform().Position())));
    ASSERT_TRUE(harness.FramesUntil([&] { return match.countdown->Running(); }, 1200));
    ASSERT_TRUE(harness.FramesUntil([&] { return Level().LevelState == MzLevelState::End; }, 400));
    harness.Seconds(2.8);
    ASSERT_TRUE(shell.levelFailedPanel->GetGameObject().ActiveInHierarchy());
    EXPECT_GE(OfLabel(*shell.failedMessage), kReadable) << "the message";
    EXPECT_GE(OfLabel(*shell.failedTip), kReadable) << "the tip";
    auto* level = shell.levelFailedPanel->GetGameObject()
                      .FindDescendant("Level")
                      ->GetComponentInChildren<engine::Text>();
    ASSERT_NE(level, nullptr);
    EXPECT_GE(OfLabel(*level), kReadable) << "the level";
    // The tip is drawn at a size a phone can read: at least 20 pixels a line at 540 x 960.
    const auto& tipRect = dynamic_cast<engine::RectTransform&>(shell.failedTip->GetTransform());
    const auto c = tipRect.WorldCorners();
    EXPECT_GE(shell.failedTip->minFontSize * (c[2].x - c[0].x) / tipRect.Rect().size.x, 20.0f);
}

}  // namespace
