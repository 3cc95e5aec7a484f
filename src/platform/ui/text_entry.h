#pragma once
// The platform's part in typing into the focused input field, for players without a hardware
// keyboard. The UI system tells it when a field takes the focus, what the field holds after a frame
// that typed into it or changed it, and when the focus leaves; each call returns at once.
//
// On the desktop the window's keyboard feeds typed text all the time, so these do nothing. In a
// browser a phone raises its on-screen keyboard only for a focused editable element of the page,
// focused within the player's own tap: the page (src/platform/web/text_box.js) focuses a hidden
// text box in its touchend handler when the tap lands on a field (UiSystem::FieldAt, asked there),
// keeps the field's text in the box while the field has the focus, and sends the box's edits back
// as typed text (input.h: a backspace character deletes), its Enter as Return, and the box put away
// as InputEvent::Kind::TextEnded.

#include <string>

#include <glm/glm.hpp>

namespace engine {

class TextEntry {
  public:
    // A field took the focus (or the focus moved to another field): its text, and its rectangle
    // on the screen (x0, y0, x1, y1 in drawable pixels, origin bottom-left).
    static void Began(const std::string& text, const glm::vec4& screenRect);
    // The focused field's text after a frame in which it took typed text or changed.
    static void Shows(const std::string& text);
    // No field has the focus any more.
    static void Ended();
};

}  // namespace engine
