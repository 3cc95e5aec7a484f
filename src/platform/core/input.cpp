#include "platform/core/input.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace engine {

void InputState::BeginFrame() {
    pointerDown = pointerUp = false;
    pointerDelta = glm::vec2(0);
    scrollDelta = 0;
    pauseRequested = textEnded = false;
    text.clear();
    std::fill(std::begin(keyDown), std::end(keyDown), false);
    std::fill(std::begin(keyUp), std::end(keyUp), false);
    // A press and a release inside one frame show both edges in that frame (and the pointer is not
    // held afterwards), so a quick tap reads as a press followed by a release. A second edge of the
    // same kind waits for the next frame, so no tap is lost.
    const glm::vec2 before = pointerPosition;
    while (!_queue.empty()) {
        InputEvent& e = _queue.front();
        if ((e.kind == InputEvent::Kind::PointerDown && pointerDown) ||
            (e.kind == InputEvent::Kind::PointerUp && pointerUp))
            break;
        switch (e.kind) {
            case InputEvent::Kind::PointerDown:
                pointerPosition = e.position;
                pointerDown = true;
                pointerHeld = true;
                break;
            case InputEvent::Kind::PointerUp:
                pointerPosition = e.position;
                if (pointerHeld) {
                    pointerHeld = false;
                    pointerUp = true;
                }
                break;
            case InputEvent::Kind::PointerMove:
                pointerPosition = e.position;
                break;
            case InputEvent::Kind::KeyDown:
                keyDown[static_cast<int>(e.key)] = true;
                keyHeld[static_cast<int>(e.key)] = true;
                break;
            case InputEvent::Kind::KeyUp:
                keyUp[static_cast<int>(e.key)] = true;
                keyHeld[static_cast<int>(e.key)] = false;
                break;
            case InputEvent::Kind::Text:
                text += e.text;
                break;
            case InputEvent::Kind::Scroll:
                scrollDelta += e.scroll;
                break;
            case InputEvent::Kind::PauseRequest:
                pauseRequested = true;
                break;
            case InputEvent::Kind::TextEnded:
                textEnded = true;
                break;
        }
        _queue.pop_front();
    }
    pointerDelta = pointerPosition - before;
}

namespace {
InputState& S() {
    return Engine::Current().InputData();
}
}  // namespace

bool Input::PointerWentDown() {
    return S().pointerDown;
}
bool Input::PointerWentUp() {
    return S().pointerUp;
}
bool Input::PointerHeld() {
    return S().pointerHeld;
}
glm::vec2 Input::PointerPosition() {
    return S().pointerPosition;
}
glm::vec2 Input::PointerDelta() {
    return S().pointerDelta;
}
float Input::ScrollDelta() {
    return S().scrollDelta;
}
bool Input::KeyWentDown(Key k) {
    return S().keyDown[static_cast<int>(k)];
}
bool Input::KeyWentUp(Key k) {
    return S().keyUp[static_cast<int>(k)];
}
bool Input::KeyHeld(Key k) {
    return S().keyHeld[static_cast<int>(k)];
}
const std::string& Input::TextEntered() {
    return S().text;
}
bool Input::CursorVisible() {
    return S().cursorVisible;
}
bool Input::PauseRequested() {
    return S().pauseRequested;
}
void Input::RequestPause() {
    S().Push(InputEvent{InputEvent::Kind::PauseRequest});
}
void Input::SetCursorVisible(bool visible) {
    S().cursorVisible = visible;
}
void Input::Push(InputEvent e) {
    S().Push(std::move(e));
}

void ScriptedInput::PressAt(std::uint64_t frame, glm::vec2 p) {
    InputEvent move{InputEvent::Kind::PointerMove, p};
    InputEvent down{InputEvent::Kind::PointerDown, p};
    _events.push_back({frame, move});
    _events.push_back({frame, down});
}
void ScriptedInput::ReleaseAt(std::uint64_t frame, glm::vec2 p) {
    _events.push_back({frame, InputEvent{InputEvent::Kind::PointerUp, p}});
}
void ScriptedInput::MoveAt(std::uint64_t frame, glm::vec2 p) {
    _events.push_back({frame, InputEvent{InputEvent::Kind::PointerMove, p}});
}
void ScriptedInput::TapAt(std::uint64_t frame, glm::vec2 p, std::uint64_t holdFrames) {
    PressAt(frame, p);
    // At least one frame apart: a tap at frame 10 with holdFrames 0 releases on 11.
    ReleaseAt(frame + std::max<std::uint64_t>(1, holdFrames), p);
}
void ScriptedInput::KeyAt(std::uint64_t frame, Key key) {
    InputEvent down{InputEvent::Kind::KeyDown};
    down.key = key;
    InputEvent up{InputEvent::Kind::KeyUp};
    up.key = key;
    _events.push_back({frame, down});
    // BeginFrame would apply both in one frame and KeyHeld would never read true, so the release
    // comes a frame later.
    _events.push_back({frame + 1, up});
}
void ScriptedInput::TextAt(std::uint64_t frame, std::string text) {
    InputEvent e{InputEvent::Kind::Text};
    e.text = std::move(text);
    _events.push_back({frame, e});
}

void ScriptedInput::Poll(InputState& state, std::uint64_t frame) {
    // Stable: events of one frame keep the order they were scripted in.
    std::stable_sort(_events.begin(), _events.end(),
                     [](auto& a, auto& b) { return a.frame < b.frame; });
    std::size_t n = 0;
    while (n < _events.size() && _events[n].frame <= frame) {
        state.Push(_events[n].event);
        ++n;
    }
    _events.erase(_events.begin(), _events.begin() + static_cast<std::ptrdiff_t>(n));
}

}  // namespace engine
