/*
 * Checks the line drawn through three equal marks. A test fills most of a board, sets the last
 * mark through the board, and reads the points that end up in the line renderer. By default the
 * line grows over several frames, so its full shape can be checked once drawing has finished; with
 * simulation off it is complete at once.
 */
#include "modes/tictactoe/line_manager.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "board_fixture.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material.h"

namespace {

using S = TicTacToeTileState;

class LineManagerTest : public tttest::BoardTest {
  protected:
    // The grid is centred on x = 0, y = 2.5. Cell [0,2] gets the point (1.3, 3.8, 3.7): x is (2 -
    // 1) * 1.3 and y is 2.5 + (1 - 0) * 1.3.
    void SetUp() override {
        // The tiles' line points on a real grid, 1.3 apart, rows going down.
        for (TicTacToeTile* tile : scene.tiles)
            tile->lineTransform->SetPosition(
                {(tile->Cell.column - 1) * 1.3f, 2.5f + (1 - tile->Cell.row) * 1.3f, 3.7f});
        auto& go = harness.CreateObject("Line");
        renderer = &go.AddComponent<engine::LineRenderer>();
        renderer->SetSharedMaterial(engine::Material::Create("Line"));
        line = &go.AddComponent<TicTacToeLineManager>();
        // The renderer and both materials are set before the first frame runs.
        line->lineRenderer = renderer;
        line->playerMat = engine::Material::Create("Player");
        line->opponentMat = engine::Material::Create("Opponent");
        harness.Frames(1);
    }
    glm::vec3 PointOf(int r, int c) const {
        return board->CellToTile(r, c)->lineTransform->Position();
    }
    // Runs frames until the progressive drawing has placed every point.
    void DrawOut() {
        // Stops after 200 frames at the latest; the callers' check of the point count shows
        // whether the line is complete.
        harness.FramesUntil([&] { return !line->IsDrawing(); }, 200);
    }

    engine::LineRenderer* renderer = nullptr;
    TicTacToeLineManager* line = nullptr;
};

TEST_F(LineManagerTest, APlayerWinGrowsTheLineFromTheFirstTileWithOvershoot) {
    EXPECT_FALSE(renderer->Enabled());
    scene.Fill({"..X", ".X.", "..."});
    // The last mark is at the far end, yet the line still starts at [0,2]: the listed order
    // decides, not the order of play.
    board->SetVirtualState({2, 0}, S::PlayerFilled);  // the anti-diagonal, listed from [0,2]
    EXPECT_TRUE(renderer->Enabled());
    EXPECT_EQ(renderer->SharedMaterial(), line->playerMat);
    harness.Frames(1);
    EXPECT_GT(renderer->PositionCount(), 0);
    EXPECT_LT(renderer->PositionCount(), 10) << "grows a point per frame or so";
    DrawOut();

    const glm::vec3 a = PointOf(0, 2), b = PointOf(1, 1), c = PointOf(2, 0);
    // The line runs down and to the left, so u is about (-0.707, -0.707, 0). Subtracting it at the
    // start and adding it at the end makes the line stick out by 0.5 on both sides.
    const glm::vec3 u = glm::normalize(c - a);
    // Two stretches of 30 points: the end points, 28 between them, and the middle point twice.
    ASSERT_EQ(renderer->PositionCount(), 60);
    const auto& p = renderer->Positions();
    EXPECT_LT(glm::distance(p.front(), a - u * 0.5f), 1e-4f);
    EXPECT_LT(glm::distance(p.back(), c + u * 0.5f), 1e-4f);
    EXPECT_LT(glm::distance(p[29], b), 1e-4f);
    EXPECT_LT(glm::distance(p[30], b), 1e-4f);
    // The stretch is 1.3 * √2 + 0.5, about 2.338, so a step is about 0.078. It is divided by 30,
    // although 30 points have 29 gaps between them.
    const float step = glm::distance(a - u * 0.5f, b) / 30.0f;
    EXPECT_NEAR(glm::distance(p[0], p[1]), step, 1e-4f);
}

TEST_F(LineManagerTest, AnOpponentWinAssignedTwiceDrawsOneLine) {
    scene.Fill({"O..", "O..", "..."});
    board->SetVirtualState({2, 0}, S::OpponentFilled);
    EXPECT_EQ(harness.journal.Count("line Line00 Line10 Line20"), 2);
    EXPECT_EQ(renderer->SharedMaterial(), line->opponentMat);
    DrawOut();
    // Two line events still give 60 points, not 120.
    ASSERT_EQ(renderer->PositionCount(), 60);
    // This line runs downwards, so sticking out at its start means 0.5 higher.
    EXPECT_LT(glm::distance(renderer->Positions().front(), PointOf(0, 0) + glm::vec3(0, 0.5f, 0)),
              1e-4f);
}

TEST_F(LineManagerTest, WithoutSimulationTheWholeLineShowsAtOnce) {
    // Must be set before the winning mark, which is what sets off the drawing.
    line->simulateLine = false;
    scene.Fill({"XX.", "...", "..."});
    board->SetVirtualState({0, 2}, S::PlayerFilled);
    EXPECT_TRUE(renderer->Enabled());
    // No frame has run since the mark: two shifted ends and the middle tile's own point are there
    // already.
    ASSERT_EQ(renderer->PositionCount(), 3);
    EXPECT_LT(glm::distance(renderer->GetPosition(0), PointOf(0, 0) - glm::vec3(0.5f, 0, 0)),
              1e-4f);
    EXPECT_LT(glm::distance(renderer->GetPosition(1), PointOf(0, 1)), 1e-4f);
    EXPECT_LT(glm::distance(renderer->GetPosition(2), PointOf(0, 2) + glm::vec3(0.5f, 0, 0)),
              1e-4f);
}

TEST_F(LineManagerTest, ATimeOutShowsNoLine) {
    scene.level->LevelFailed();  // what the player's turn routine does on a time-out
    harness.Frames(5);
    EXPECT_FALSE(renderer->Enabled());
    EXPECT_EQ(renderer->PositionCount(), 0);
}

TEST_F(LineManagerTest, ADrawShowsNoLine) {
    scene.Fill({"XOX", "XOO", "OX."});
    // The ninth mark gives XOX, XOO, OXX: a full board without three in a line.
    board->SetVirtualState({2, 2}, S::PlayerFilled);
    // Shows that the draw was really reached, so the missing line is not just a match still going
    // on.
    EXPECT_TRUE(harness.journal.Has("draw"));
    harness.Frames(5);
    EXPECT_FALSE(renderer->Enabled());
    EXPECT_EQ(renderer->PositionCount(), 0);
}

}  // namespace
