#include "platform/render/window.h"

#include <algorithm>
#include <string>

#include <SDL.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/screen.h"
#include "platform/render/gl_api.h"

namespace engine {

namespace {

// Ctrl+V, or Shift+Insert.
bool IsPaste(const SDL_Keysym& key) {
    return (key.sym == SDLK_v && (key.mod & KMOD_CTRL)) ||
           (key.sym == SDLK_INSERT && (key.mod & KMOD_SHIFT));
}

Key MapKey(SDL_Keycode k) {
    switch (k) {
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_n:
            return Key::N;
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Return;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_DELETE:
            return Key::Delete;
        case SDLK_HOME:
            return Key::Home;
        case SDLK_END:
            return Key::End;
        case SDLK_a:
            return Key::A;
        case SDLK_d:
            return Key::D;
        case SDLK_f:
            return Key::F;
        case SDLK_h:
            return Key::H;
        case SDLK_m:
            return Key::M;
        case SDLK_p:
            return Key::P;
        case SDLK_r:
            return Key::R;
        case SDLK_s:
            return Key::S;
        case SDLK_w:
            return Key::W;
        case SDLK_F1:
            return Key::F1;
        case SDLK_F2:
            return Key::F2;
        case SDLK_F12:
            return Key::F12;
        case SDLK_AC_BACK:
            return Key::Back;
        default:
            return Key::Unknown;
    }
}

SDL_Window* Sdl(void* w) {
    return static_cast<SDL_Window*>(w);
}

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
    if (options.offscreen) {
        // The driver is chosen when the video subsystem starts; restart it if another one runs.
        if (SDL_WasInit(SDL_INIT_VIDEO)) {
            const char* current = SDL_GetCurrentVideoDriver();
            if (!current || std::string_view(current) != "offscreen")
                SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
        // Over any SDL_VIDEODRIVER in the environment: a screenshot run needs no display.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    } else if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    }
    // Touch screens report fingers; leave out the mouse events SDL would make up from them.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("video: ") + SDL_GetError();
        return nullptr;
    }
    // The GL driver stays loaded for the rest of the run once a window has been opened: reloading
    // it for every window is slow, and what it keeps is the driver's own business.
    static const bool glLoaded = SDL_GL_LoadLibrary(nullptr) == 0;
    (void)glLoaded;
    std::unique_ptr<Window> win(new Window());
    win->_offscreen = options.offscreen;

    gl_api::RequestContext();
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.offscreen) flags |= SDL_WINDOW_HIDDEN;
    SDL_Window* w =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         std::max(1, options.width), std::max(1, options.height), flags);
    if (!w) {
        error = std::string("window: ") + SDL_GetError();
        return nullptr;
    }
    win->_window = w;
    SDL_GLContext ctx = SDL_GL_CreateContext(w);
    if (!ctx) {
        error = std::string(gl_api::ContextName()) + ": " + SDL_GetError();
        return nullptr;  // the destructor closes the window
    }
    win->_context = ctx;
    if (error = gl_api::CheckContext(); !error.empty()) return nullptr;
    win->StartPacing();
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    win->_description = std::string(version ? version : "?") + " on " + (renderer ? renderer : "?");
    win->UpdateScreenSize();
    if (Engine::HasCurrent()) {
        Engine::Current().AddInputSource(win.get());
        win->_registered = true;
    }
    return win;
}

Window::~Window() {
    if (_minimised) SetMinimised(false);
    if (_registered && Engine::HasCurrent()) Engine::Current().RemoveInputSource(this);
    if (_context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
    if (_window) SDL_DestroyWindow(Sdl(_window));
}

glm::ivec2 Window::DrawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(Sdl(_window), &w, &h);
    return {std::max(1, w), std::max(1, h)};
}

glm::ivec2 Window::Size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(Sdl(_window), &w, &h);
    // The lower bound of 1 also keeps UpdateScreenSize and ToScreen from dividing by zero.
    return {std::max(1, w), std::max(1, h)};
}

void Window::MakeCurrent() {
    SDL_GL_MakeCurrent(Sdl(_window), static_cast<SDL_GLContext>(_context));
}

void Window::Swap() {
    SDL_GL_SwapWindow(Sdl(_window));
}

void Window::SetVsync(bool on) {
    const int want = on ? 1 : 0;
    // _vsync starts at -1, so the first call gets through whichever way it is set. The interval
    // belongs to the current GL context, so MakeCurrent has to come first if another one is
    // current.
    if (want == _vsync) return;
    _vsync = want;
    SDL_GL_SetSwapInterval(want);
}

void Window::StartPacing() {
    _vsync = static_cast<int>(
        ChooseSwapInterval([](int interval) { return SDL_GL_SetSwapInterval(interval) == 0; }));
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(Sdl(_window));
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
        _refreshRate = mode.refresh_rate;
    // Whether or not the swap waits, no frame comes faster than the display can show it.
    if (Engine::HasCurrent())
        Engine::Current().SetDisplayRefreshRate(_offscreen ? 0 : _refreshRate);
}

bool Window::Minimised() const {
    return _minimised || (Engine::HasCurrent() && Engine::Current().DisplayHidden());
}

void Window::SetMinimised(bool minimised) {
    _minimised = minimised;
    if (Engine::HasCurrent()) Engine::Current().SetDisplayHidden(minimised);
}

bool Window::WaitForInput(double seconds) {
    // In the browser the page stops calling frames of a hidden tab itself; a wait here would stall it.
    if (!gl_api::kWindowMaySleep) return false;
    // Returns at the first event (the window shown again, a key), leaving it for the next poll.
    SDL_WaitEventTimeout(nullptr, std::max(1, static_cast<int>(seconds * 1000.0)));
    return true;
}

// Gives Screen the drawable size and a matching density: a 1080 pixel drawable over a 540 point
// window gives 96 * 1080 / 540 = 192 dpi.
void Window::UpdateScreenSize() {
    const glm::ivec2 d = DrawableSize();
    Screen::SetSize(d.x, d.y);
    const glm::ivec2 s = Size();
    // Points are 1/96 inch at a pixel scale of one.
    Screen::SetDpi(96.0f * static_cast<float>(d.x) / static_cast<float>(s.x));
}

glm::vec2 Window::ToScreen(float windowX, float windowY) const {
    const glm::vec2 d = DrawableSize();
    const glm::vec2 s = Size();
    // With a 540x960 window and a 1080x1920 drawable the scale is 2, so (100, 50) becomes (200,
    // 1920 - 100) = (200, 1820).
    const glm::vec2 scale = d / s;
    return {windowX * scale.x, d.y - windowY * scale.y};
}

void Window::Poll(InputState& state, std::uint64_t /*frame*/) {
    if (state.cursorVisible != _cursorVisible) {
        _cursorVisible = state.cursorVisible;
        SDL_ShowCursor(_cursorVisible ? SDL_ENABLE : SDL_DISABLE);
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        InputEvent ev;
        switch (e.type) {
            case SDL_QUIT:
                if (Engine::HasCurrent()) Engine::Current().Quit();
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED:
                        UpdateScreenSize();
                        break;
                    case SDL_WINDOWEVENT_CLOSE:
                        if (Engine::HasCurrent()) Engine::Current().Quit();
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN:
                        SetMinimised(true);
                        state.Push(InputEvent{InputEvent::Kind::PauseRequest});
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        state.Push(InputEvent{InputEvent::Kind::PauseRequest});
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_EXPOSED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                        SetMinimised(false);
                        break;
                    default:
                        break;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                    break;
                ev.kind = e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::PointerDown
                                                        : InputEvent::Kind::PointerUp;
                ev.position =
                    ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                state.Push(ev);
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                ev.kind = InputEvent::Kind::PointerMove;
                ev.position =
                    ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
                state.Push(ev);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION: {
                // The first finger down is the pointer until it lifts; other fingers are ignored.
                const auto finger = static_cast<std::int64_t>(e.tfinger.fingerId);
                if (e.type == SDL_FINGERDOWN && _primaryFinger < 0) _primaryFinger = finger;
                if (finger != _primaryFinger) break;
                if (e.type == SDL_FINGERUP) _primaryFinger = -1;
                const glm::vec2 d = DrawableSize();
                ev.kind = e.type == SDL_FINGERDOWN ? InputEvent::Kind::PointerDown
                          : e.type == SDL_FINGERUP ? InputEvent::Kind::PointerUp
                                                   : InputEvent::Kind::PointerMove;
                ev.position = {e.tfinger.x * d.x, (1.0f - e.tfinger.y) * d.y};
                state.Push(ev);
                break;
            }
            case SDL_MOUSEWHEEL:
                ev.kind = InputEvent::Kind::Scroll;
                ev.scroll = e.wheel.preciseY;
                if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) ev.scroll = -ev.scroll;
                state.Push(ev);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                if (e.type == SDL_KEYDOWN && IsPaste(e.key.keysym)) {
                    // Paste arrives as typed text: the clipboard's first line.
                    if (char* clip = SDL_GetClipboardText()) {
                        std::string line(clip);
                        SDL_free(clip);
                        line = line.substr(0, line.find_first_of("\r\n"));
                        if (!line.empty())
                            state.Push({InputEvent::Kind::Text, {}, Key::Unknown, line});
                    }
                    break;
                }
                // Held Backspace repeats; other keys count once per press.
                if (e.key.repeat && e.key.keysym.sym != SDLK_BACKSPACE) break;
                ev.kind =
                    e.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
                ev.key = MapKey(e.key.keysym.sym);
                if (ev.key != Key::Unknown) state.Push(ev);
                break;
            case SDL_TEXTINPUT:
                ev.kind = InputEvent::Kind::Text;
                ev.text = e.text.text;
                state.Push(ev);
                break;
            default:
                break;
        }
    }
}

}  // namespace engine
