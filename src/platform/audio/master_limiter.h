#pragma once
// The last stage of the mix: a peak limiter on the master bus, so any number of voices summed at
// once never goes past the ceiling (and never clips when turned into 16-bit samples). Quiet passages
// go through untouched; a loud burst turns the gain down at once, on the very sample that would go
// over, and the gain comes back up smoothly over the release time.
//
// Works in place on interleaved frames; keeps its gain between calls, so a stream can be fed in
// buffers of any size. Not thread-safe: one owner feeds it (the audio thread, or the null device).

#include <cstddef>

namespace engine {

class MasterLimiter {
  public:
    // Most a sample may reach (about -1 dB of full scale).
    static constexpr float kCeiling = 0.89f;

    explicit MasterLimiter(int sampleRate = 44100, float releaseSeconds = 0.15f);

    // Limits `frames` frames of `channels` interleaved samples; every channel of a frame gets the
    // same gain, so the stereo picture stays put.
    void Process(float* samples, std::size_t frames, int channels);

    // The gain applied to the last frame (1 when nothing was loud).
    float Gain() const { return _gain; }
    void Reset() { _gain = 1.0f; }

  private:
    float _gain = 1.0f;
    float _release;  // share of the way back to full gain per frame
};

}  // namespace engine
