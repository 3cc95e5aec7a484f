#include "content/leaderboard_panel.h"

#include <cmath>
#include <memory>

#include "content/modal_card.h"
#include "content/spinner.h"
#include "content/ui_kit.h"
#include "flow/leaderboard_button.h"
#include "platform/render/texture.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/sprites.h"
#include "platform/ui/text.h"
#include "platform/ui/vertical_layout_group.h"
#include "social/leaderboard.h"
#include "social/leaderboard_data_row.h"

namespace content {

namespace P = ui::Palette;

namespace {

constexpr float kRowHeight = 124;

// A copy of a white sprite in one colour (row backgrounds differ by sprite, not by tint).
engine::TexturePtr Tinted(const engine::TexturePtr& white, const glm::vec4& tint) {
    auto out = std::make_shared<engine::Texture>(white->Width(), white->Height());
    const auto& src = white->Pixels();
    auto& dst = out->Pixels();
    for (std::size_t i = 0; i + 3 < src.size(); i += 4)
        for (std::size_t c = 0; c < 4; ++c)
            dst[i + c] =
                static_cast<std::uint8_t>(std::lround(src[i + c] * tint[static_cast<int>(c)]));
    out->MarkDirty();
    return out;
}

struct RowSprites {
    engine::TexturePtr own = Tinted(engine::Sprites::RoundedPanel(), {1.0f, 0.86f, 0.42f, 1});
    engine::TexturePtr other = Tinted(engine::Sprites::RoundedPanel(), {0.93f, 0.95f, 0.99f, 1});
};

// Made on the first call and kept, so building many rows does not tint a texture for each of them.
const RowSprites& Rows() {
    static const RowSprites sprites;
    return sprites;
}

ui::LabelStyle RowText(float size, engine::TextAnchor alignment, bool bold = true) {
    ui::LabelStyle style;
    style.size = size;
    style.color = P::Ink;
    style.shadow = {0, 0};
    style.bold = bold;
    style.alignment = alignment;
    return style;
}

}  // namespace

MzLeaderBoardDataRow& BuildLeaderboardRow(engine::RectTransform& content) {
    auto& rt = engine::RectTransform::CreateChild(content, "Row");
    rt.SetSizeDelta({0, kRowHeight});
    engine::GameObject& go = rt.GetGameObject();
    auto& row = go.AddComponent<MzLeaderBoardDataRow>();

    auto& bg = go.AddComponent<engine::Image>();
    bg.SetSprite(Rows().other, engine::Sprites::PanelBorder());
    bg.borderScale = 1.1f;
    bg.raycastTarget = false;
    row.rowBg = &bg;
    row.userRowSprite = Rows().own;
    row.nonUserRowSprite = Rows().other;

    row.userRank = &ui::Label(go, "Rank", {0, 0.5f}, {75, 0}, {120, 90}, "",
                              RowText(58, engine::TextAnchor::MiddleCenter));
    row.genderIcon =
        &ui::Icon(ui::Rect(go, "Gender", {0, 0.5f}, {180, 0}, {76, 76}).GetGameObject(),
                  engine::Sprites::MaleIcon());
    row.maleSprite = engine::Sprites::MaleIcon();
    row.femaleSprite = engine::Sprites::FemaleIcon();
    row.userName = &ui::Label(go, "Name", {0, 0.5f}, {405, 0}, {350, 90}, "",
                              RowText(54, engine::TextAnchor::MiddleLeft, false));
    row.userScoreIcon =
        &ui::Icon(ui::Rect(go, "ScoreIcon", {1, 0.5f}, {-200, 0}, {80, 80}).GetGameObject(),
                  ui::FootballIcon());
    row.firstRankScoreSprite = engine::Sprites::RankMedal(1);
    row.noFirstRankScoreSprite = ui::FootballIcon();
    row.userScore = &ui::Label(go, "Score", {1, 0.5f}, {-90, 0}, {130, 90}, "",
                               RowText(58, engine::TextAnchor::MiddleRight));
    return row;
}

MzLeaderBoard& BuildLeaderboardPanel(engine::GameObject& parent) {
    ModalCardStyle cardStyle;
    cardStyle.cardSize = {940, 1480};
    cardStyle.cardOffset = {0, -50};
    cardStyle.ribbonWidth = 1000;
    cardStyle.ribbonColor = P::Purple;
    cardStyle.titleSize = 96;
    cardStyle.scaleInDuration = 0.4f;
    const ModalCard modal = BuildModalCard(parent, "LeaderboardPanel", "RANKING", cardStyle);
    auto& panel = *modal.panel;
    auto& card = *modal.card;

    ui::LabelStyle headStyle = RowText(38, engine::TextAnchor::MiddleCenter);
    headStyle.color = P::Slate;
    ui::Label(card, "RankHead", {0, 1}, {105, -215}, {140, 60}, "RANK", headStyle);
    headStyle.alignment = engine::TextAnchor::MiddleLeft;
    ui::Label(card, "NameHead", {0, 1}, {380, -215}, {300, 60}, "PLAYER", headStyle);
    headStyle.alignment = engine::TextAnchor::MiddleRight;
    ui::Label(card, "ScoreHead", {1, 1}, {-145, -215}, {200, 60}, "WINS", headStyle);

    // The list, and under it the player's own row whenever that is out of sight.
    auto& view = ui::Rect(card, "Viewport", {0.5f, 0.5f}, {0, 50}, {860, 870});
    auto& scroll = view.GetGameObject().AddComponent<engine::ScrollRect>();
    auto& content = engine::RectTransform::CreateChild(view.GetGameObject(), "Content");
    content.Set({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0});
    auto& layout = content.GetGameObject().AddComponent<engine::VerticalLayoutGroup>();
    layout.spacing = 14;
    layout.paddingTop = 6;
    layout.paddingBottom = 6;
    scroll.content = &content;

    auto& pinnedSlot = ui::Rect(card, "PinnedRow", {0.5f, 0.5f}, {0, -465}, {860, kRowHeight});
    MzLeaderBoardDataRow& pinned = BuildLeaderboardRow(pinnedSlot);
    dynamic_cast<engine::RectTransform&>(pinned.GetTransform())
        .Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    pinned.GetGameObject().SetActive(false);

    auto& empty = ui::Rect(card, "EmptyBoard", {0.5f, 0.5f}, {0, 80}, {760, 300}).GetGameObject();
    engine::Text& emptyText = ui::Label(empty, "No entries yet \u2014 win a level to be the first",
                                        RowText(56, engine::TextAnchor::MiddleCenter, false));
    emptyText.bestFit = false;
    empty.SetActive(false);

    auto& failed = ui::Rect(card, "FetchFailed", {0.5f, 0.5f}, {0, 80}, {760, 300}).GetGameObject();
    engine::Text& failedText = ui::Label(failed, "Could not reach the leaderboard",
                                         RowText(56, engine::TextAnchor::MiddleCenter, false));
    failedText.bestFit = false;
    failed.SetActive(false);

    auto& loading = ui::Rect(card, "Loading", {0.5f, 0.5f}, {0, 60}, {400, 300}).GetGameObject();
    auto& ball = ui::Rect(loading, "Ball", {0.5f, 0.5f}, {0, 50}, {150, 150}).GetGameObject();
    ui::Icon(ball, ui::FootballIcon());
    ball.AddComponent<Spinner>();
    ui::Label(loading, "Text", {0.5f, 0.5f}, {0, -90}, {400, 70}, "Loading...",
              RowText(48, engine::TextAnchor::MiddleCenter, false));
    loading.SetActive(false);

    ui::ButtonStyle closeStyle;
    closeStyle.color = P::Blue;
    closeStyle.captionSize = 64;
    closeStyle.depth = 16;
    ui::AddButton<MzLeaderboardButton>(card, "CloseButton", {0.5f, 0}, {0, 120}, {460, 150},
                                       "CLOSE", closeStyle)
        .activationType = MzConstants::Enums::ActivationType::Disable;

    auto& board = panel.AddComponent<MzLeaderBoard>();
    board.leaderBoardDataRowTemplate = &BuildLeaderboardRow;
    board.contentRt = &content;
    board.loading = &loading;
    board.viewport = &view;
    board.pinnedRow = &pinned;
    board.emptyBoard = &empty;
    board.fetchFailed = &failed;
    ScaleInOnEnable(board, *modal.scale);
    panel.SetActive(false);
    return board;
}

}  // namespace content
