#pragma once
// A one-line text entry. A press on it gives it the keyboard focus (a press anywhere else takes the
// focus away); while focused it takes typed text, deletes the last character on Backspace, ends
// editing on Return or Escape, and shows a blinking caret after the text. Its label shows the text;
// the placeholder shows while the text is empty.

#include <string>

#include "platform/core/delegate_list.h"
#include "platform/core/ref.h"
#include "platform/ui/selectable.h"

namespace engine {

class Graphic;
class Text;
class InputState;

class InputField : public Selectable {
  public:
    Ref<engine::Text> textComponent;
    Ref<Graphic> placeholder;
    // Most characters (code points) the text may hold; 0 for no limit.
    int characterLimit = 0;
    // Runs with the whole text after every change.
    DelegateList<const std::string&> onValueChanged;
    // Runs with the limit when typed or set text went past it and the rest was dropped (after
    // onValueChanged, when the kept part changed the text).
    DelegateList<int> onTextCut;
    // Runs with the text when editing ends (Return, Escape or the focus going elsewhere).
    DelegateList<const std::string&> onEndEdit;

    const std::string& GetText() const { return _text; }
    // Replaces the text (cut to the limit); runs onValueChanged when it changed.
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);

    bool IsFocused() const { return _focused; }
    // Takes or gives up the keyboard focus (through the UI system, which keeps one field focused).
    void Focus();
    void Unfocus();

    void Layout(UiPass& pass) override;

  protected:
    void OnDisable() override;

  private:
    friend class UiSystem;
    // Called by the UI system when the focus arrives or leaves.
    void Focused();
    void Unfocused();
    // Applies the frame's typed text and keys; only while focused.
    void TakeKeys(const InputState& input);
    void Changed();
    void Cut();

    std::string _text;
    bool _focused = false;
    double _focusTime = 0;
};

}  // namespace engine
