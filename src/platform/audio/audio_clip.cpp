/*
 * Clamps the samples once in the constructor and computes length and loudness from them on each
 * call, so the queries can rely on finite values in [-1, 1] and a positive rate.
 */
#include "platform/audio/audio_clip.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {

AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate)
    : _name(std::move(name)), _samples(std::move(samples)), _sampleRate(sampleRate) {
    if (sampleRate <= 0) throw std::invalid_argument("sampleRate must be positive");
    // Samples outside [-1, 1] would wrap when converted to the device's integer format.
    for (float& s : _samples) s = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
}

float AudioClip::Length() const {
    // Dividing in double keeps large sample counts exact, which float manages only up to 2^24;
    // 22050 samples at 44100 Hz give 0.5.
    return static_cast<float>(static_cast<double>(_samples.size()) / _sampleRate);
}

float AudioClip::Peak() const {
    float peak = 0.0f;
    for (float s : _samples) peak = std::max(peak, std::fabs(s));
    return peak;
}

float AudioClip::Rms() const {
    if (_samples.empty()) return 0.0f;
    double sum = 0.0;
    for (float s : _samples) sum += static_cast<double>(s) * s;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(_samples.size())));
}

}  // namespace engine
