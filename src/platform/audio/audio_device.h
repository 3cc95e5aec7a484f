#pragma once
// Where voices end up: the sound card through SDL_mixer, or the null device that plays silently and
// records the latest plays. The Audio system owns one of them.

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/software_mixer.h"

namespace engine {

using VoiceId = std::uint64_t;  // 0 is no voice

enum class AudioGroup { Effects, Music };

struct VoiceRequest {
    AudioClipPtr clip;
    bool loop = false;
    float volume = 1.0f;  // what the caller asked for, 0..1
    float gain = 1.0f;    // what reaches the device: volume, mute, group and distance applied
    AudioGroup group = AudioGroup::Effects;
    bool spatial = false;  // placed in the world (then `position` counts)
    glm::vec3 position{0.0f};
};

// One play as the null device saw it.
struct PlayRecord {
    std::string clip;
    glm::vec3 position{0.0f};
    bool spatial = false;
    float volume = 1.0f;
    float gain = 1.0f;
    bool loop = false;
    AudioGroup group = AudioGroup::Effects;
    std::uint64_t frame = 0;
};

class AudioDevice {
  public:
    virtual ~AudioDevice() = default;
    virtual const char* Name() const = 0;
    // Starts a voice; 0 when the device cannot take it (every channel busy).
    virtual VoiceId Start(const VoiceRequest& request) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual bool IsPlaying(VoiceId voice) const = 0;
    virtual void SetGain(VoiceId voice, float gain) = 0;
    virtual void StopAll() = 0;
    // Unscaled seconds of the frame that just ran (the null device's clock).
    virtual void Advance(double /*seconds*/) {}
};

// Plays nothing and keeps what would have played lately. A voice lasts as long as its clip in unscaled
// engine time, so "is it still playing" answers as it would on a sound card; loops last until
// stopped. With rendering on it also mixes what it plays, through the same mixer and master
// limiter as the sound card, and keeps the mix's peaks (off by default: headless runs stay cheap).
class NullAudioDevice : public AudioDevice {
  public:
    const char* Name() const override { return "null"; }
    VoiceId Start(const VoiceRequest& request) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;
    void SetGain(VoiceId voice, float gain) override;
    void StopAll() override {
        _voices.clear();
        if (_mix) _mix->StopAll();
    }
    void Advance(double seconds) override;

    // The latest plays, oldest first: the last kKeptPlays to twice that, so a long run stays bounded.
    const std::vector<PlayRecord>& Plays() const { return _plays; }
    static constexpr std::size_t kKeptPlays = 1024;
    void ClearPlays() { _plays.clear(); }
    // The gain a playing voice has now (negative when it is not playing).
    float GainOf(VoiceId voice) const;
    std::size_t PlayingCount() const { return _voices.size(); }

    // Mixes from now on (voices started before are not heard).
    void SetRendering(bool on);
    // The mix, while rendering; null otherwise.
    const SoftwareMixer* Mix() const { return _mix.get(); }

    std::uint64_t frame = 0;  // stamped on records

  private:
    struct Voice {
        VoiceId id;
        double remaining;  // seconds; ignored for loops
        bool loop;
        float gain;
    };
    std::vector<Voice> _voices;
    std::vector<PlayRecord> _plays;
    VoiceId _next = 0;
    std::unique_ptr<SoftwareMixer> _mix;
    std::vector<float> _scratch;
    double _owedFrames = 0;  // output frames not rendered yet, fractions of the frame's time
};

// The sound card through SDL_mixer; null when no device can be opened (the reason is logged).
std::unique_ptr<AudioDevice> OpenSdlAudioDevice();

}  // namespace engine
