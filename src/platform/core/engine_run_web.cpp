// The browser's frame loop. The page calls the frame back once per display refresh
// (requestAnimationFrame through emscripten's main loop), so nothing here blocks or spins; a hidden
// tab gets no callbacks, so the game stops there and, when the tab is shown again, goes on from
// where it stopped (the time away is no jump in game time).
#include <emscripten.h>

#include <string>

#include "platform/core/engine.h"
#include "platform/core/storage_sync.h"

// The page's script inline below is JavaScript, which the C++ layout would break (a regular
// expression's spaces), so this file keeps its own layout.
// clang-format off
namespace engine {

namespace {

// A run on the virtual clock (the bot's, headless) plays frames for this long in each callback:
// faster than real time, as on the desktop, and the page still answers between callbacks.
constexpr double kVirtualSliceMs = 12.0;

struct WebRun {
    Engine* engine = nullptr;
    double start = 0;
    double seconds = 0;
    std::string scene;
};
WebRun g_run;

// The browser paces the frames to the display; a wait inside one would only stall the page (there
// is no sleeping on the page's thread, only spinning).
class BrowserFrameClock final : public FrameClock {
  public:
    TimePoint Now() override { return std::chrono::steady_clock::now(); }
    void SleepUntil(TimePoint /*due*/) override {}
};

bool RunOver() {
    Engine& e = *g_run.engine;
    return e.QuitRequested() ||
           (g_run.seconds > 0 && e.TimeData().unscaledTime - g_run.start >= g_run.seconds - 1e-9);
}

void Frame() {
    Engine& e = *g_run.engine;
    const bool wasAway = EM_ASM_INT({
        const away = Module["mzWasAway"] ? 1 : 0;
        Module["mzWasAway"] = false;
        return away;
    });
    if (wasAway) e.ResumeClock();
    const double began = emscripten_get_now();
    int slice = 0;
    do {
        const double stepBegan = emscripten_get_now();
        e.Step();
        const double stepMs = emscripten_get_now() - stepBegan;
        // What the page's tests and the player's tools read: each scene switch with its time and
        // the work of the frame that loaded and first drew it, and the time of each frame's work.
        EM_ASM({
            const f = Module["mzFrames"];
            if (f) { f.push($0); if (f.length > 1200) f.splice(0, 600); }
        }, stepMs);
        if (e.ActiveScene().Name() != g_run.scene) {
            g_run.scene = e.ActiveScene().Name();
            EM_ASM({
                if (Module["mzScenes"]) Module["mzScenes"].push({name: UTF8ToString($0), ms: performance.now(), work: $1});
            }, g_run.scene.c_str(), stepMs);
        }
        if (RunOver()) {
            emscripten_cancel_main_loop();
            StorageSync::AfterFrame();
            EM_ASM({ if (Module["mzRunEnded"]) Module["mzRunEnded"](); });
            return;
        }
        ++slice;
    } while (e.Config().clock == ClockKind::Virtual && emscripten_get_now() - began < kVirtualSliceMs);
    // The page's clock is too coarse for one frame's work (a tenth of a millisecond without special
    // page headers); a slice of frames on the virtual clock is timed whole, by scene.
    EM_ASM({
        const s = Module["mzSlices"];
        if (s) { s.push({scene: UTF8ToString($0), frames: $1, ms: $2}); if (s.length > 20000) s.splice(0, 10000); }
    }, g_run.scene.c_str(), slice, emscripten_get_now() - began);
    StorageSync::AfterFrame();
}

// The frames run on the C stack below the caller of Run, whose locals (the engine itself) must
// outlive it. Handing over to the browser unwinds the C++ frames with a JavaScript exception, and
// the exception wrappers on the way put the stack pointer back up to main's level, as if the
// caller's frame were free. Right after main has returned to the page (before any event or frame
// can run) the stack pointer is set back down to Run's level, so the caller's frame stays in use.
EM_JS(void, mz_keep_run_stack, (), {
    const sp = stackSave();
    addOnPostRun(function() { stackRestore(sp); });
});

}  // namespace

void Engine::Run(double seconds) {
    _quit = false;
    static BrowserFrameClock browserClock;
    if (!_config.realClock) _config.realClock = &browserClock;
    g_run = {this, _time.unscaledTime, seconds};
    EM_ASM({
        document.addEventListener("visibilitychange", function() {
            if (document.hidden) Module["mzWasAway"] = true;
        });
    });
    mz_keep_run_stack();
    // Never returns (simulate_infinite_loop): the caller's stack is kept for the frames.
    emscripten_set_main_loop(Frame, 0, 1);
}


}  // namespace engine
// clang-format on
