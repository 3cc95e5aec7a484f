#include "platform/ui/input_field.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/render/font_atlas.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_pass.h"
#include "platform/ui/ui_system.h"

namespace engine {

namespace {

// Counts the bytes that don't have the form 10xxxxxx, since those only continue a character.
std::size_t CodePoints(const std::string& s) {
    std::size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

// Keeps the first `limit` code points; true when it dropped any.
bool CutTo(std::string& s, int limit) {
    if (limit <= 0) return false;
    std::size_t count = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) continue;
        if (count++ == static_cast<std::size_t>(limit)) {
            s.resize(i);
            return true;
        }
    }
    return false;
}

}  // namespace

void InputField::SetTextWithoutNotify(std::string text) {
    CutTo(text, characterLimit);
    _text = std::move(text);
}

void InputField::SetText(std::string text) {
    const bool cut = CutTo(text, characterLimit);
    if (text != _text) {
        _text = std::move(text);
        Changed();
    }
    if (cut) Cut();
}

void InputField::Cut() {
    Engine::Current().Guarded(*this, "text cut", [this] { onTextCut.Invoke(characterLimit); });
}

void InputField::Changed() {
    Engine::Current().Guarded(*this, "value change", [this] { onValueChanged.Invoke(_text); });
}

void InputField::Focus() {
    if (IsActiveAndEnabled()) UiSystem::Get().SetFocus(this);
}

void InputField::Unfocus() {
    if (_focused) UiSystem::Get().SetFocus(nullptr);
}

void InputField::Focused() {
    _focused = true;
    _focusTime = Engine::Current().TimeData().unscaledTime;
}

void InputField::Unfocused() {
    if (!_focused) return;
    // Cleared before the handlers run, so one that calls Unfocus does nothing and IsFocused is
    // already false.
    _focused = false;
    Engine::Current().Guarded(*this, "end edit", [this] { onEndEdit.Invoke(_text); });
}

void InputField::OnDisable() {
    if (_focused)
        if (auto* ui = Engine::Current().FindSystem<UiSystem>()) ui->SetFocus(nullptr);
    Selectable::OnDisable();
}

void InputField::TakeKeys(const InputState& input) {
    const bool enter = input.keyDown[static_cast<int>(Key::Return)];
    const bool escape = input.keyDown[static_cast<int>(Key::Escape)];
    bool changed = false;
    bool cut = false;
    const auto deleteLast = [&] {
        if (_text.empty()) return;
        std::size_t end = _text.size() - 1;
        while (end > 0 && (static_cast<unsigned char>(_text[end]) & 0xC0) == 0x80) --end;
        _text.resize(end);
        changed = true;
    };
    // Typed text, without control characters, up to the limit; a backspace character in it
    // deletes where it stands (input.h).
    const std::string& typed = input.text;
    for (std::size_t i = 0; i < typed.size();) {
        const std::size_t start = i;
        const char32_t c = FontAtlas::NextCodePoint(typed, i);
        if (c == 0x08) {
            deleteLast();
            continue;
        }
        if (c < 0x20 || c == 0x7F) continue;
        if (characterLimit > 0 && CodePoints(_text) >= static_cast<std::size_t>(characterLimit)) {
            cut = true;
            continue;
        }
        _text.append(typed, start, i - start);
        changed = true;
    }
    if (input.keyDown[static_cast<int>(Key::Backspace)]) deleteLast();
    if (changed) {
        // The caret stays lit while typing.
        _focusTime = Engine::Current().TimeData().unscaledTime;
        Changed();
    }
    if (cut) Cut();
    if (enter || escape) Unfocus();
}

void InputField::Layout(UiPass& pass) {
    engine::Text* label = textComponent.Get();
    if (label) {
        if (label->GetText() != _text) label->SetText(_text);
        // The caret blinks about twice a second, starting visible when the focus arrives.
        const double since = pass.unscaledTime - _focusTime;
        // One cycle lasts a second, lit for its first half: 1.3 seconds after the focus the caret
        // shows, at 1.7 it is hidden.
        label->_caretVisible = _focused && std::fmod(std::max(since, 0.0), 1.0) < 0.5;
    }
    if (Graphic* p = placeholder.Get()) p->SetCulled(!_text.empty());
}

}  // namespace engine
