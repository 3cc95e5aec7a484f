#include <gtest/gtest.h>

#include "content/level_shell.h"
#include "content/level_table.h"
#include "content/tictactoe/level.h"
#include "flow/game_manager.h"
#include "flow/level_manager.h"
#include "flow/play_button.h"
#include "modes/tictactoe/board_manager.h"
#include "modes/tictactoe/match_manager.h"
#include "modes/tictactoe/player.h"
#include "modes/tictactoe/tile.h"
#include "platform/core/camera.h"
#include "platform/core/scene.h"
#include "platform/random/random.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "support/engine_fixture.h"
#include "support/returning_player.h"
#include "toolkit/input/click_to_select.h"
#include "ui/level_complete_panel_base.h"
#include "ui/level_failed_panel_base.h"

namespace {

// The screen point in the middle of a widget, as the last UI pass laid it out.
glm::vec2 CentreOf(const engine::GameObject& widget) {
    auto* rect = dynamic_cast<engine::RectTransform*>(&widget.GetTransform());
    const auto r = rect->LaidRect();
    return rect->LocalToScreenPoint(r.min + r.size * 0.5f);
}

TEST(TicTacToeLevelTest, ALevelPlaysFromItsPlayButtonToItsEndPanel) {
    engine::Random::Seed(17);
    mztest::EngineHarness h;
    mztest::StoreProfile();
    static const content::LevelEntry entry{.scene = 1,
                                           .mode = content::LevelMode::TicTacToe,
                                           .buildGameplay = content::TicTacToeGameplay({})};
    content::TicTacToeMatch match;
    h.LoadScene("Level 1", [&](engine::Scene& scene) {
        content::LevelShell shell = content::BuildLevelShell(scene, entry);
        match = content::BuildTicTacToeLevel(shell, {});
    });
    MzLevelManager* level = MzLevelManager::Instance();
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(h.FramesUntil([&] { return level->LevelState == MzLevelState::Load; }, 400));
    h.Frames(60);  // the home screen fades in

    auto buttons = engine::FindAllActive<MzPlayButton>();
    ASSERT_EQ(buttons.size(), 1u);
    h.Tap(CentreOf(buttons.front()->GetGameObject()));
    ASSERT_TRUE(h.FramesUntil([&] { return level->LevelState == MzLevelState::Progress; }, 10));

    // A player who taps the first free tile whenever it is the player's turn.
    for (int guard = 0; guard < 4000 && level->LevelState != MzLevelState::End; ++guard) {
        h.Frames(1);
        if (TicTacToeMatchManager::IsPlayerTurn() && match.clickToSelect->isEnabled &&
            !match.player->HasTarget) {
            const auto free = match.board->GetEmptyCells();
            if (free.empty()) continue;
            const auto* tile = match.Tile(free.front().row, free.front().column);
            h.Tap(glm::vec2(match.camera->WorldToScreenPoint(tile->GetTransform().Position())));
            h.Frames(3);
        }
    }
    ASSERT_EQ(level->LevelState, MzLevelState::End);
    // Two seconds later the matching panel is up.
    h.Seconds(2.5);
    const bool complete = !engine::FindAllActive<MzLevelCompletePanelBase>().empty();
    const bool failedOrDraw = !engine::FindAllActive<MzLevelFailedPanelBase>().empty();
    EXPECT_TRUE(complete != failedOrDraw);
    EXPECT_EQ(MzGameManager::WinCount(), complete ? 1 : 0);
    EXPECT_EQ(MzGameManager::Points(), complete ? 10 : 0);
    EXPECT_EQ(h.Errors(), std::vector<std::string>{});
}

}  // namespace
