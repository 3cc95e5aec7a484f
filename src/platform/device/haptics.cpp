/*
 * Keeps at most one game controller open and plays presets on it as rumble through SDL. Initialize
 * finds the controller and must be called again to notice one plugged in later, because Play uses
 * only the handle already held. Plays are recorded whether or not a controller took them.
 */
#include "platform/device/haptics.h"

#include <SDL.h>

#include "platform/core/log.h"

namespace engine {

namespace {

SDL_GameController* AsController(void* handle) {
    return static_cast<SDL_GameController*>(handle);
}

}  // namespace

std::string_view HapticPresetName(HapticPreset preset) {
    switch (preset) {
        case HapticPreset::MediumImpact:
            return "MediumImpact";
        case HapticPreset::RigidImpact:
            return "RigidImpact";
    }
    return "Unknown";
}

Haptics::Pattern Haptics::PatternOf(HapticPreset preset) {
    switch (preset) {
        case HapticPreset::MediumImpact:
            return {0x7000, 0x4000, 40};  // a rounded knock, mostly the heavy motor
        case HapticPreset::RigidImpact:
            return {0x3000, 0xFFFF, 20};  // a hard, very short tap on the light motor
    }
    return {0, 0, 0};
}

Haptics::~Haptics() {
    CloseController();
    // The controller is closed before the subsystem it belongs to, and the subsystem is released
    // only if this object started it.
    if (_subsystemStarted) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void Haptics::CloseController() {
    if (_controller) SDL_GameControllerClose(AsController(_controller));
    _controller = nullptr;
}

void Haptics::Initialize() {
    // Headless runs (tests, the bot, CI) must behave the same on every machine, plugged or not.
    if (Engine::HasCurrent() && Engine::Current().Headless()) return;
    // A failed start is remembered and not tried again, so repeated calls do not repeat the log
    // line.
    if (_subsystemFailed) return;
    if (!_subsystemStarted) {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
            _subsystemFailed = true;
            Log::Dev("Haptics: no controller support ({})", SDL_GetError());
            return;
        }
        _subsystemStarted = true;
    }
    SDL_GameControllerUpdate();  // notices controllers plugged in or out since the last play
    // A controller still attached is kept; otherwise its stale handle is closed before the search,
    // which takes the first one that opens.
    if (_controller && SDL_GameControllerGetAttached(AsController(_controller))) return;
    CloseController();
    for (int i = 0, n = SDL_NumJoysticks(); i < n; ++i) {
        if (!SDL_IsGameController(i)) continue;
        if (SDL_GameController* c = SDL_GameControllerOpen(i)) {
            _controller = c;
            Log::Dev("Haptics: using controller {}",
                     SDL_GameControllerName(c) ? SDL_GameControllerName(c) : "?");
            return;
        }
    }
}

void Haptics::Play(HapticPreset preset) {
    const std::uint64_t frame = Engine::HasCurrent() ? Engine::Current().TimeData().frameCount : 0;
    bool rumbled = false;
    if (_controller) {
        const Pattern p = PatternOf(preset);
        rumbled = SDL_GameControllerRumble(AsController(_controller), p.lowFrequency,
                                           p.highFrequency, p.milliseconds) == 0;
        if (!rumbled)
            Log::Dev("Haptics {}: the controller cannot rumble", HapticPresetName(preset));
    } else {
        Log::Dev("Haptics {}: no controller", HapticPresetName(preset));
    }
    // Trimming in blocks avoids shifting the list on each play: at 2048 records the oldest 1024
    // go, and the new one makes 1025.
    if (_plays.size() >= 2 * kKeptPlays) _plays.erase(_plays.begin(), _plays.begin() + kKeptPlays);
    _plays.push_back({preset, rumbled, frame});
}

}  // namespace engine
