#pragma once
// Short vibration patterns for impacts. On a desktop they play as a game controller's rumble when
// one is connected; without one they are only noted in a development line. The latest plays are
// recorded so tests and traces can see them.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"

namespace engine {

enum class HapticPreset { MediumImpact, RigidImpact };

std::string_view HapticPresetName(HapticPreset preset);

class Haptics : public EngineSystem {
  public:
    // Rumble strengths (0..0xFFFF for the low and high frequency motors) and length of a preset.
    struct Pattern {
        std::uint16_t lowFrequency;
        std::uint16_t highFrequency;
        std::uint32_t milliseconds;
    };
    static Pattern PatternOf(HapticPreset preset);

    struct PlayRecord {
        HapticPreset preset;
        bool rumbled;  // a controller took it
        std::uint64_t frame;
    };

    Haptics() = default;
    ~Haptics() override;

    // Finds a game controller (again, if the last one was unplugged). Headless runs use none.
    void Initialize();
    // Plays the preset once on the controller, if there is one.
    void Play(HapticPreset preset);

    bool HasController() const { return _controller != nullptr; }
    // The latest plays, oldest first: the last kKeptPlays to twice that, so a long run stays bounded.
    const std::vector<PlayRecord>& Plays() const { return _plays; }
    static constexpr std::size_t kKeptPlays = 1024;
    void ClearPlays() { _plays.clear(); }

  private:
    void CloseController();

    void* _controller = nullptr;  // the backend's controller handle
    bool _subsystemStarted = false;
    bool _subsystemFailed = false;
    std::vector<PlayRecord> _plays;
};

}  // namespace engine
