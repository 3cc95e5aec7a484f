#pragma once
// A sound the engine can play: mono PCM samples in [-1, 1] at a fixed sample rate, with a name for
// logs and for the play records of the null device. Clips are immutable once built and shared.

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class AudioClip {
  public:
    static constexpr int kDefaultSampleRate = 44100;

    AudioClip(std::string name, std::vector<float> samples, int sampleRate = kDefaultSampleRate);

    const std::string& Name() const { return _name; }
    const std::vector<float>& Samples() const { return _samples; }
    int SampleRate() const { return _sampleRate; }
    std::size_t SampleCount() const { return _samples.size(); }
    // Length in seconds.
    float Length() const;

    // Largest absolute sample and root-mean-square level (0 for an empty clip).
    float Peak() const;
    float Rms() const;

  private:
    std::string _name;
    std::vector<float> _samples;
    int _sampleRate;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
