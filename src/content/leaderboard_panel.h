#pragma once
// The leaderboard panel of a level scene: a card with the title ribbon, the column heads, a scroll
// view whose rows are made from the row template, a spinning ball while the board loads, and the
// close button. Built hidden; the home screen's ranking button opens it.

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine
class MzLeaderBoard;
class MzLeaderBoardDataRow;

namespace content {

MzLeaderBoard& BuildLeaderboardPanel(engine::GameObject& parent);
// One row under the scroll view's content (the panel's row template).
MzLeaderBoardDataRow& BuildLeaderboardRow(engine::RectTransform& content);

}  // namespace content
