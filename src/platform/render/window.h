#pragma once
// The game's window: an SDL window with an OpenGL 3.3 core context (hidden under SDL's "offscreen"
// driver for screenshots on machines without a display). It feeds the window's pointer, touch,
// key, text and wheel events into the engine's input (screen origin bottom-left, drawable pixels),
// keeps Screen at the drawable size and asks the engine to quit when the window is closed. Frames are
// paced by the display: vsync where it is offered, and never faster than the refresh rate. A
// minimised or unfocused window asks the game to pause (InputEvent::PauseRequest); minimised, it
// tells the engine its display is hidden, and the frame loop waits on the window's events instead
// of spinning (platform/core/frame_clock.h).

#include <cstdint>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/core/input.h"

namespace engine {

struct WindowOptions {
    int width =
        540;  // window size in screen points; the drawable may be larger on high-DPI screens
    int height = 960;
    std::string title = "Mz Football";
    bool offscreen = false;
    bool resizable = true;
    bool highDpi = true;
};

class Window : public InputSource {
  public:
    // Null with `error` set when no window or GL 3.3 core context can be made.
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    glm::ivec2 DrawableSize() const;
    glm::ivec2 Size() const;
    bool Offscreen() const { return _offscreen; }
    const std::string& Description() const { return _description; }  // GL version and renderer

    void MakeCurrent();
    void Swap();
    // Waits for the display's refresh on swap (on) or not (off).
    void SetVsync(bool on);
    // Whether presenting waits for the display (adaptive or plain vsync), and the display's
    // refresh rate (60 when the display does not say).
    bool VsyncOn() const { return _vsync != 0; }
    int RefreshRate() const { return _refreshRate; }
    // Minimised or hidden (by the window's events or the engine's hidden display): nothing is
    // worth drawing.
    bool Minimised() const;

    void Poll(InputState& state, std::uint64_t frame) override;
    bool WaitForInput(double seconds) override;

  private:
    Window() = default;
    void UpdateScreenSize();
    // Vsync where the display offers it, and the engine's frames capped at its refresh rate.
    void StartPacing();
    glm::vec2 ToScreen(float windowX, float windowY) const;
    void SetMinimised(bool minimised);

    void* _window = nullptr;   // SDL_Window*
    void* _context = nullptr;  // SDL_GLContext
    bool _offscreen = false;
    int _vsync = -1;
    int _refreshRate = 60;
    bool _minimised = false;
    bool _cursorVisible = true;
    bool _registered = false;
    std::int64_t _primaryFinger = -1;
    std::string _description;
};

}  // namespace engine
