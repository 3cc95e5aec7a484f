#pragma once
// Sums the playing voices into the master bus in floating point and runs the master limiter over
// the sum: the one mix both devices hear (the sound card's stream, the null device when asked to
// render). Clips are mono; a voice plays them on both channels at its gain, stepping through the
// clip at the clip's rate over the output rate.
//
// Not thread-safe by itself: the sound card's device guards it with its lock, the null device uses
// it from the main thread alone.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/master_limiter.h"

namespace engine {

class SoftwareMixer {
  public:
    static constexpr int kChannels = 2;

    explicit SoftwareMixer(int outputRate = AudioClip::kDefaultSampleRate);

    // Ids are the caller's; starting an id again replaces that voice.
    void Start(std::uint64_t id, AudioClipPtr clip, float gain, bool loop);
    void Stop(std::uint64_t id);
    void StopAll() { _voices.clear(); }
    void SetGain(std::uint64_t id, float gain);
    bool IsPlaying(std::uint64_t id) const;
    std::size_t PlayingCount() const { return _voices.size(); }

    // Mixes `frames` stereo frames into `out` (overwritten; kChannels samples a frame); voices that
    // reach their clip's end stop.
    void Render(float* out, std::size_t frames);

    // Loudest sample of the sum before and after the limiter, since the last reset.
    float RawPeak() const { return _rawPeak; }
    float Peak() const { return _peak; }
    void ResetPeaks() { _rawPeak = _peak = 0.0f; }

  private:
    struct Voice {
        std::uint64_t id;
        AudioClipPtr clip;
        double position;  // in clip samples
        double step;      // clip samples per output frame
        float gain;
        bool loop;
    };
    std::vector<Voice> _voices;
    MasterLimiter _limiter;
    int _rate;
    float _rawPeak = 0.0f;
    float _peak = 0.0f;
};

}  // namespace engine
