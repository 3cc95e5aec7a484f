#pragma once
// Pointer, keys and text entry for the current frame. Backends (the window, the scripted test driver,
// the bot) push events; the engine applies them at the start of each frame.

#include <glm/glm.hpp>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace engine {

enum class Key : std::uint16_t {
    Unknown,
    Space,
    N,
    Escape,
    Return,
    Backspace,
    Tab,
    Left,
    Right,
    Up,
    Down,
    Delete,
    Home,
    End,
    A,
    D,
    F,
    H,
    M,
    P,
    R,
    S,
    W,
    F1,
    F2,
    F12,
    Back,  // the system's back key (phones)
    Count
};

struct InputEvent {
    // PauseRequest: the player went away (the window lost its focus or was minimised, the page
    // was hidden); the game should pause. TextEnded: the platform's own text box was put away (a
    // phone's on-screen keyboard dismissed); the focused input field ends its editing.
    enum class Kind : std::uint8_t {
        PointerDown,
        PointerUp,
        PointerMove,
        KeyDown,
        KeyUp,
        Text,
        Scroll,
        PauseRequest,
        TextEnded
    };
    Kind kind = Kind::PointerMove;
    glm::vec2 position{0};  // screen pixels, origin bottom-left
    Key key = Key::Unknown;
    std::string text;
    float scroll = 0;
};

class InputState {
  public:
    void Push(InputEvent e) { _queue.push_back(std::move(e)); }
    // Applies queued events for a new frame. A press and a release inside one frame both show in
    // that frame; a second press (or release) in the same frame is kept for the next one.
    void BeginFrame();

    bool pointerDown = false, pointerUp = false, pointerHeld = false;
    glm::vec2 pointerPosition{0};
    glm::vec2 pointerDelta{0};
    float scrollDelta = 0;
    // The frame's typed text in the order typed. A backspace character (U+0008) in it is a
    // deletion of the character before it: a page's text box reports its edits that way, in order
    // with the characters (a Backspace key counts once a frame, after the text).
    std::string text;
    bool keyDown[static_cast<int>(Key::Count)] = {};
    bool keyUp[static_cast<int>(Key::Count)] = {};
    bool keyHeld[static_cast<int>(Key::Count)] = {};
    bool cursorVisible = true;
    bool pauseRequested = false;
    bool textEnded = false;

  private:
    std::deque<InputEvent> _queue;
};

// Static access for game code.
class Input {
  public:
    static bool PointerWentDown();
    static bool PointerWentUp();
    static bool PointerHeld();
    static glm::vec2 PointerPosition();
    static glm::vec2 PointerDelta();
    static float ScrollDelta();
    static bool KeyWentDown(Key k);
    static bool KeyWentUp(Key k);
    static bool KeyHeld(Key k);
    static const std::string& TextEntered();
    static bool CursorVisible();
    static void SetCursorVisible(bool visible);
    static void Push(InputEvent e);
    // Whether the platform asked the game to pause this frame (see InputEvent::PauseRequest).
    static bool PauseRequested();
    // The hook for a platform layer that sees the player leave (a hidden browser tab, the app sent
    // to the background): the request shows in the next frame.
    static void RequestPause();
};

// A source polled once per frame before events are applied.
class InputSource {
  public:
    virtual ~InputSource() = default;
    virtual void Poll(InputState& state, std::uint64_t frame) = 0;
    // Blocks until this source has input pending or `seconds` have passed; false, at once, when it
    // cannot wait (the frame loop then sleeps on its clock instead).
    virtual bool WaitForInput(double /*seconds*/) { return false; }
};

// Test driver: presses and releases at screen points on given frames.
class ScriptedInput : public InputSource {
  public:
    void PressAt(std::uint64_t frame, glm::vec2 screenPoint);
    void ReleaseAt(std::uint64_t frame, glm::vec2 screenPoint);
    // The pointer moves to screenPoint (held or not).
    void MoveAt(std::uint64_t frame, glm::vec2 screenPoint);
    // Press on `frame`, release `holdFrames` later.
    void TapAt(std::uint64_t frame, glm::vec2 screenPoint, std::uint64_t holdFrames = 1);
    void KeyAt(std::uint64_t frame, Key key);
    void TextAt(std::uint64_t frame, std::string text);
    void Poll(InputState& state, std::uint64_t frame) override;
    bool Done() const { return _events.empty(); }

  private:
    struct Timed {
        std::uint64_t frame;
        InputEvent event;
    };
    std::vector<Timed> _events;
};

}  // namespace engine
