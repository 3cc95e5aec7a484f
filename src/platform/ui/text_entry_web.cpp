// The game's side of the page's text box (src/platform/web/text_box.js): the field's focus, text
// and place go to the page, and the page's taps, edits, Enter and the box put away come back as
// the game's own input. Nothing here blocks; the page's calls only queue input for the next frame
// (FieldAt reads the last frame's layout).
#include <emscripten.h>

#include "platform/core/input.h"
#include "platform/core/screen.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text_entry.h"
#include "platform/ui/ui_system.h"

// The page's script inline below is JavaScript, which keeps its own layout.
// clang-format off
namespace engine {

void TextEntry::Began(const std::string& text, const glm::vec4& r) {
    // The page takes drawable pixels from the top left, as the object locator gives them.
    EM_ASM({
        if (Module["mzTextBox"]) Module["mzTextBox"].begin(UTF8ToString($0), $1, $2, $3, $4);
    }, text.c_str(), r.x, static_cast<float>(Screen::Height()) - r.w, r.z - r.x, r.w - r.y);
}

void TextEntry::Shows(const std::string& text) {
    EM_ASM({
        if (Module["mzTextBox"]) Module["mzTextBox"].show(UTF8ToString($0));
    }, text.c_str());
}

void TextEntry::Ended() {
    EM_ASM({
        if (Module["mzTextBox"]) Module["mzTextBox"].end();
    });
}

}  // namespace engine

namespace {

void Push(engine::InputEvent e) {
    if (engine::Engine::HasCurrent()) engine::Input::Push(std::move(e));
}

}  // namespace

// 1 when a press at (x, y), drawable pixels from the top left, would give a text field the focus.
extern "C" EMSCRIPTEN_KEEPALIVE int mz_text_field_at(float x, float y) {
    if (!engine::Engine::HasCurrent()) return 0;
    auto* ui = engine::Engine::Current().FindSystem<engine::UiSystem>();
    return ui && ui->FieldAt({x, static_cast<float>(engine::Screen::Height()) - y}) ? 1 : 0;
}

// The box's edit as typed text (backspace characters delete; input.h).
extern "C" EMSCRIPTEN_KEEPALIVE void mz_text_typed(const char* text) {
    if (text && *text) Push({engine::InputEvent::Kind::Text, {}, engine::Key::Unknown, text});
}

// The on-screen keyboard's Enter: Return, as a hardware keyboard's.
extern "C" EMSCRIPTEN_KEEPALIVE void mz_text_return() {
    Push({engine::InputEvent::Kind::KeyDown, {}, engine::Key::Return});
    Push({engine::InputEvent::Kind::KeyUp, {}, engine::Key::Return});
}

// The box lost its focus (the keyboard was put away): the field's editing ends.
extern "C" EMSCRIPTEN_KEEPALIVE void mz_text_closed() {
    Push({engine::InputEvent::Kind::TextEnded});
}
// clang-format on
