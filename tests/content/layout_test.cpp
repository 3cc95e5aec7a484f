// Every screen laid out in four windows: the portrait phone (540 x 960) and its double, a
// landscape window (960 x 540) and a narrow tall one (400 x 1000). On each, every button and label
// that shows lies inside the window, the end panels' tips read at 20 pixels a line or more, the
// tic-tac-toe board is in view in play, and nothing covers a board in play: in a merge level the
// spawn and fight buttons leave the player's base free, and the card of a new rule leaves the goal
// and its tiles free. With MZ_SCREENS_DIR set each screen is written there as
// screen_layout_<screen>_<w>x<h>.png.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/game/game_content.h"
#include "content/level_shell.h"
#include "content/level_table.h"
#include "content/tictactoe/rule_card.h"
#include "flow/level_manager.h"
#include "modes/merger/fight_button.h"
#include "modes/merger/merger_player_base.h"
#include "modes/merger/mo_spawn_button.h"
#include "modes/merger/tile.h"
#include "modes/tictactoe/tile.h"
#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/render/mesh_renderer.h"
#include "platform/store/persistent_store.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "social/leaderboard.h"
#include "social/user_data.h"
#include "support/returning_player.h"
#include "support/screen_capture.h"
#include "ui/gameplay_ui_manager.h"

namespace {

struct WindowSize {
    int w, h;
};

std::string SizeName(const WindowSize& s) {
    return std::to_string(s.w) + "x" + std::to_string(s.h);
}

struct ScreenRect {
    glm::vec2 min, max;
    bool Overlaps(const ScreenRect& o) const {
        return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
    }
};

ScreenRect RectOf(const engine::GameObject& go) {
    auto* rt = dynamic_cast<const engine::RectTransform*>(&go.GetTransform());
    if (!rt) return {glm::vec2(0), glm::vec2(0)};
    const auto c = rt->WorldCorners();
    ScreenRect r{glm::vec2(c[0]), glm::vec2(c[0])};
    for (const auto& p : c) {
        r.min = glm::min(r.min, glm::vec2(p));
        r.max = glm::max(r.max, glm::vec2(p));
    }
    return r;
}

// The screen rectangle round world points as the camera shows them.
ScreenRect OnScreen(const engine::Camera& camera, const std::vector<glm::vec3>& points) {
    ScreenRect r{glm::vec2(1e9f), glm::vec2(-1e9f)};
    for (const glm::vec3& p : points) {
        const glm::vec2 at(camera.WorldToScreenPoint(p));
        r.min = glm::min(r.min, at);
        r.max = glm::max(r.max, at);
    }
    return r;
}

// The screen rectangle round an object's mesh.
ScreenRect MeshOnScreen(const engine::Camera& camera, const engine::GameObject& go) {
    const auto* renderer = go.GetComponent<engine::MeshRenderer>();
    if (!renderer || !renderer->GetMesh()) return {glm::vec2(0), glm::vec2(0)};
    const glm::vec3 lo = renderer->GetMesh()->BoundsMin();
    const glm::vec3 hi = renderer->GetMesh()->BoundsMax();
    std::vector<glm::vec3> corners;
    for (float x : {lo.x, hi.x})
        for (float y : {lo.y, hi.y})
            for (float z : {lo.z, hi.z})
                corners.push_back(go.GetTransform().TransformPoint({x, y, z}));
    return OnScreen(camera, corners);
}

// Nothing of `cover` lies over any of the board's pieces.
void ExpectCoversNone(const engine::GameObject& cover, const std::vector<ScreenRect>& pieces,
                      const std::string& what) {
    const ScreenRect r = RectOf(cover);
    for (std::size_t i = 0; i < pieces.size(); ++i)
        EXPECT_FALSE(r.Overlaps(pieces[i]))
            << cover.Name << " (" << r.min.x << ", " << r.min.y << ") to (" << r.max.x << ", "
            << r.max.y << ") covers " << what << " " << i << ": (" << pieces[i].min.x << ", "
            << pieces[i].min.y << ") to (" << pieces[i].max.x << ", " << pieces[i].max.y << ")";
}

class LayoutTest : public mztest::ScreenCapture, public ::testing::WithParamInterface<WindowSize> {
  protected:
    // A layout needs only settled screens: 15 frames a second keep the big window quick.
    LayoutTest() : ScreenCapture(1.0f / 15.0f) {}

    void SetUp() override {
        MzLevelManager::ResetHomeScreenShown();
        MzLeaderBoard::ForgetUserData();
        OpenWindow("Mz Football layout", GetParam().w, GetParam().h);
        if (IsSkipped()) return;
        content::RegisterGameScenes(harness.GetEngine());
    }
    void TearDown() override {
        MzLevelManager::ResetHomeScreenShown();
        MzLeaderBoard::ForgetUserData();
    }

    MzLevelManager& Level() { return *MzLevelManager::Instance(); }

    // Every shown button and label lies inside the window (a pixel of slack for rounding).
    void ExpectAllInside(const std::string& screen, int atLeast = 4) {
        SCOPED_TRACE(screen + " at " + SizeName(GetParam()));
        Capture("layout_" + screen + "_" + SizeName(GetParam()));
        const ScreenRect window{glm::vec2(-1), glm::vec2(windowWidth + 1, windowHeight + 1)};
        int checked = 0;
        auto check = [&](const engine::GameObject& go, const char* what) {
            const ScreenRect r = RectOf(go);
            if (r.max.x - r.min.x < 1 || r.max.y - r.min.y < 1) return;  // scaled away
            ++checked;
            EXPECT_TRUE(r.min.x >= window.min.x && r.min.y >= window.min.y &&
                        r.max.x <= window.max.x && r.max.y <= window.max.y)
                << what << " \""
                << (go.Parent() ? go.Parent()->Name + "/" : std::string()) + go.Name << "\" spans ("
                << r.min.x << ", " << r.min.y << ") to (" << r.max.x << ", " << r.max.y << ")";
        };
        for (auto* b : engine::FindAllActive<engine::Button>()) check(b->GetGameObject(), "button");
        for (auto* t : engine::FindAllActive<engine::Text>())
            if (!t->GetText().empty() && t->GetGameObject().Name != "Shadow")
                check(t->GetGameObject(), "text");
        EXPECT_GE(checked, atLeast);
    }
};

TEST_P(LayoutTest, HomeProfileRankingAndEndPanelsFitTheWindow) {
    harness.GetEngine().LoadSceneNow("Level 1");
    harness.Seconds(1.5);
    ASSERT_TRUE(harness.ActiveScene().Find("ProfilePanel")->ActiveSelf()) << "a new player";
    ExpectAllInside("profile");

    mztest::StoreProfile();
    MzLevelManager::ResetHomeScreenShown();
    harness.GetEngine().LoadSceneNow("Level 1");
    harness.Seconds(1.5);
    ExpectAllInside("home");

    auto* board = harness.ActiveScene().Find("LeaderboardPanel")->GetComponent<MzLeaderBoard>();
    board->EnablePanel();
    harness.Seconds(0.6);
    ExpectAllInside("ranking");
    board->DisablePanel();

    // In play: the points, the level, the pause button, and every tile of the board in view.
    Level().StartLevel();
    harness.Seconds(1.0);
    ExpectAllInside("tictactoe_play", 3);
    const auto tiles = engine::FindAllActive<TicTacToeTile>();
    ASSERT_EQ(tiles.size(), 9u);
    for (const TicTacToeTile* tile : tiles) {
        const glm::vec3 p =
            engine::Camera::Main()->WorldToScreenPoint(tile->GetTransform().Position());
        EXPECT_TRUE(p.z > 0 && p.x > 0 && p.y > 0 && p.x < windowWidth && p.y < windowHeight)
            << tile->GetGameObject().Name << " at (" << p.x << ", " << p.y << ") out of "
            << SizeName(GetParam());
    }

    auto& ui = *MzGameplayUIManager::Instance();
    struct Panel {
        void (MzGameplayUIManager::*enable)(bool);
        const char* shot;
        const char* panel;
    };
    for (const Panel& p :
         {Panel{&MzGameplayUIManager::EnableLevelComplete, "level_complete", "LevelCompletePanel"},
          Panel{&MzGameplayUIManager::EnableLevelFailed, "level_failed", "LevelFailedPanel"},
          Panel{&MzGameplayUIManager::EnableLevelDraw, "draw", "LevelDrawPanel"}}) {
        (ui.*p.enable)(true);
        harness.Seconds(0.6);
        ExpectAllInside(p.shot);
        // The tips under the message read at 20 pixels a line or more.
        if (engine::GameObject* tip = harness.ActiveScene().Find(p.panel)->FindDescendant("Tip")) {
            auto* text = tip->GetComponentInChildren<engine::Text>();
            ASSERT_NE(text, nullptr);
            const auto& rect = dynamic_cast<const engine::RectTransform&>(text->GetTransform());
            const auto c = rect.WorldCorners();
            const float pixelsPerUnit = (c[2].y - c[0].y) / rect.Rect().size.y;
            text->Extent();  // laid out for this window
            EXPECT_GE(text->LaidFontSize() * pixelsPerUnit, 20.0f - 0.01f)
                << p.shot << " tip at " << SizeName(GetParam());
        }
        (ui.*p.enable)(false);
        harness.Seconds(0.6);
    }
}

TEST_P(LayoutTest, MergeControlsLeaveTheBaseFree) {
    mztest::StoreProfile();
    const content::LevelEntry* entry = content::FindLevel(4);
    ASSERT_NE(entry, nullptr);
    harness.LoadScene("Level 4",
                      [entry](engine::Scene& s) { content::BuildLevelScene(s, *entry); });
    ASSERT_TRUE(harness.FramesUntil([&] { return Level().LevelState == MzLevelState::Load; }, 400));
    Level().StartLevel();
    harness.Seconds(0.8);
    ExpectAllInside("merge_board");

    auto* base = engine::FindFirstActive<MzMergerPlayerBase>();
    ASSERT_NE(base, nullptr);
    engine::Camera& camera = *engine::Camera::Main();
    // The base as the player sees it: every tile's pad, half a tile round its middle.
    std::vector<ScreenRect> pads;
    for (const auto& tile : base->tiles) {
        if (!tile) continue;
        const glm::vec3 at = tile->GetPlacementPosition();
        pads.push_back(
            OnScreen(camera, {at + glm::vec3(-0.5f, 0, -0.5f), at + glm::vec3(0.5f, 0, -0.5f),
                              at + glm::vec3(-0.5f, 0, 0.5f), at + glm::vec3(0.5f, 0, 0.5f)}));
    }
    ASSERT_FALSE(pads.empty());
    for (engine::GameObject* button : {&engine::FindFirstActive<MzMoSpawnButton>()->GetGameObject(),
                                       &engine::FindFirstActive<MzFightButton>()->GetGameObject()})
        ExpectCoversNone(*button, pads, "tile at " + SizeName(GetParam()));
}

// Level 8 is the first where the opponent may kick into the player's tiles: its card, up as play
// begins, sits clear of the goal (posts, bar and net) and of every tile of the board.
TEST_P(LayoutTest, TheNewRuleCardLeavesTheGoalAndTheBoardFree) {
    mztest::StoreProfile();
    const content::LevelEntry* entry = content::FindLevel(8);
    ASSERT_NE(entry, nullptr);
    harness.LoadScene("Level 8",
                      [entry](engine::Scene& s) { content::BuildLevelScene(s, *entry); });
    ASSERT_TRUE(harness.FramesUntil([&] { return Level().LevelState == MzLevelState::Load; }, 400));
    Level().StartLevel();
    harness.Seconds(0.8);
    auto* card = engine::FindFirstActive<content::RuleCard>();
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(card->Showing());
    ExpectAllInside("rule_card", 3);

    const engine::Camera& camera = *engine::Camera::Main();
    std::vector<ScreenRect> goal;
    for (const char* part : {"Goal Frame", "Net"}) {
        engine::GameObject* go = harness.ActiveScene().Find(part);
        ASSERT_NE(go, nullptr) << part;
        goal.push_back(MeshOnScreen(camera, *go));
    }
    std::vector<ScreenRect> tiles;
    for (const TicTacToeTile* tile : engine::FindAllActive<TicTacToeTile>()) {
        const engine::Transform& t = tile->GetTransform();
        tiles.push_back(OnScreen(
            camera, {t.TransformPoint({-0.6f, -0.6f, 0}), t.TransformPoint({0.6f, 0.6f, 0})}));
    }
    ASSERT_EQ(tiles.size(), 9u);
    const engine::GameObject& look = *card->GetGameObject().FindChild("Look");
    ExpectCoversNone(look, goal, "goal part at " + SizeName(GetParam()));
    ExpectCoversNone(look, tiles, "tile at " + SizeName(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Windows, LayoutTest,
                         ::testing::Values(WindowSize{540, 960}, WindowSize{1080, 1920},
                                           WindowSize{960, 540}, WindowSize{400, 1000}),
                         [](const auto& info) { return SizeName(info.param); });

}  // namespace
