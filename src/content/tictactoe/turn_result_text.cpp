/*
 * Swaps the turn announcements for a closing message when the level manager reports a win, loss or
 * draw. The three handlers differ only in words and colour and share one Show, and they are
 * subscribed only while the component is enabled.
 */
#include "content/tictactoe/turn_result_text.h"

#include "content/tictactoe/slow_motion_countdown.h"
#include "flow/level_manager.h"
#include "modes/tictactoe/text_switcher.h"
#include "platform/core/game_object.h"
#include "platform/render/text_mesh_3d.h"

namespace content {

void TurnResultText::OnStart() {
    if (engine::TextMesh3D* r = resultTxt.Get()) r->GetGameObject().SetActive(false);
}

void TurnResultText::OnEnable() {
    MzLevelManager::onLevelComplete.Add(this, &TurnResultText::ShowWin);
    MzLevelManager::onLevelFailed.Add(this, &TurnResultText::ShowLoss);
    MzLevelManager::onLevelDraw.Add(this, &TurnResultText::ShowDraw);
}

void TurnResultText::OnDisable() {
    MzLevelManager::onLevelComplete.Remove(this, &TurnResultText::ShowWin);
    MzLevelManager::onLevelFailed.Remove(this, &TurnResultText::ShowLoss);
    MzLevelManager::onLevelDraw.Remove(this, &TurnResultText::ShowDraw);
}

void TurnResultText::ShowWin() {
    Show("You win!", winColor);
}

void TurnResultText::ShowLoss() {
    // The clock's flag has to be set before the failure is announced, otherwise a time-out reads
    // as an ordinary loss.
    const SlowMotionCountdown* clock = countdown.Get();
    Show(clock && clock->TimedOut() ? "Time's up!" : "You lose", loseColor);
}

void TurnResultText::ShowDraw() {
    Show("Draw!", drawColor);
}

void TurnResultText::Show(const char* text, const glm::vec4& color) {
    // The switcher goes off before the texts are hidden, so it cannot show one again afterwards.
    if (TicTacTextSwitcher* s = switcher.Get()) s->SetEnabled(false);
    for (const auto* turn : {&playerTxt, &opponentTxt})
        if (engine::TextMesh3D* t = turn->Get()) t->GetGameObject().SetActive(false);
    engine::TextMesh3D* r = resultTxt.Get();
    if (!r) return;
    // Text and colour are set while the object is still hidden, so it appears already complete.
    r->SetText(text);
    r->color = color;
    r->GetGameObject().SetActive(true);
}

}  // namespace content
