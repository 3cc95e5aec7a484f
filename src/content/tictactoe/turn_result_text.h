#pragma once
// After the last kick the board stops announcing turns and shows how the match ended: "You win!",
// "You lose", "Draw!" or, when the decision clock ran out, "Time's up!". The turn texts' switcher
// is switched off at that moment, so the ball's return cannot bring a next turn back.

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace engine {
class TextMesh3D;
}
class TicTacTextSwitcher;

namespace content {

class SlowMotionCountdown;

class TurnResultText : public engine::Component {
  public:
    engine::Ref<TicTacTextSwitcher> switcher;
    engine::Ref<engine::TextMesh3D> playerTxt;
    engine::Ref<engine::TextMesh3D> opponentTxt;
    engine::Ref<engine::TextMesh3D> resultTxt;   // hidden until the match ends
    engine::Ref<SlowMotionCountdown> countdown;  // tells a time-out from a lost line
    glm::vec4 winColor{0.2f, 0.5f, 1.0f, 1.0f};
    glm::vec4 loseColor{1.0f, 0.3f, 0.25f, 1.0f};
    glm::vec4 drawColor{0.55f, 0.35f, 0.85f, 1.0f};

    void ShowWin();
    void ShowLoss();
    void ShowDraw();

  protected:
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void Show(const char* text, const glm::vec4& color);
};

}  // namespace content
