#pragma once
// The game's window: an SDL window with an OpenGL 3.3 core context (hidden under SDL's "offscreen"
// driver for screenshots on machines without a display). It feeds the window's pointer, touch,
// key, text and wheel events into the engine's input (screen origin bottom-left, drawable pixels),
// keeps Screen at the drawable size and asks the engine to quit when the window is closed.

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

    void Poll(InputState& state, std::uint64_t frame) override;

  private:
    Window() = default;
    void UpdateScreenSize();
    glm::vec2 ToScreen(float windowX, float windowY) const;

    void* _window = nullptr;   // SDL_Window*
    void* _context = nullptr;  // SDL_GLContext
    bool _offscreen = false;
    int _vsync = -1;
    bool _cursorVisible = true;
    bool _registered = false;
    std::int64_t _primaryFinger = -1;
    std::string _description;
};

}  // namespace engine
