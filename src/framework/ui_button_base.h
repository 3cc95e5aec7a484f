#pragma once
// A framework button: it listens to the clicks of the engine button on its object only while it
// is active, and says what a press means in Execute.

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace engine {
class Button;
}

class MzUIButtonBase : public engine::Component {
  public:
    // Greys the button out (false) or makes it clickable again; it stays visible.
    virtual void ActivateButton(bool state) = 0;
    virtual void EnableButton(bool state) = 0;
    virtual void EnableButton() = 0;
    virtual void DisableButton() = 0;

    engine::Button* GetButton() const { return button.Get(); }
    // The engine button to listen to; otherwise the one on the same object is taken when enabled.
    void SetButton(engine::Button* control);

  protected:
    void OnEnable() override;
    void OnDisable() override;

    virtual void Execute() = 0;

    engine::Ref<engine::Button> button;

  private:
    void Init();
};
