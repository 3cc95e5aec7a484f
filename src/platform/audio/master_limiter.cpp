#include "platform/audio/master_limiter.h"

#include <algorithm>
#include <cmath>

namespace engine {

MasterLimiter::MasterLimiter(int sampleRate, float releaseSeconds)
    : _release(1.0f -
               std::exp(-1.0f / (std::max(1, sampleRate) * std::max(1e-3f, releaseSeconds)))) {}

void MasterLimiter::Process(float* samples, std::size_t frames, int channels) {
    const auto n = static_cast<std::size_t>(std::max(1, channels));
    for (std::size_t f = 0; f < frames; ++f) {
        float* frame = samples + f * n;
        float peak = 0.0f;
        for (std::size_t c = 0; c < n; ++c) {
            if (!std::isfinite(frame[c])) frame[c] = 0.0f;  // one bad voice must not blow the card
            peak = std::max(peak, std::fabs(frame[c]));
        }
        // Recover towards full gain, but never above what keeps this frame under the ceiling.
        _gain += (1.0f - _gain) * _release;
        if (peak * _gain > kCeiling) _gain = kCeiling / peak;
        // The clamp only catches the last bit of rounding of gain times peak.
        for (std::size_t c = 0; c < n; ++c)
            frame[c] = std::clamp(frame[c] * _gain, -kCeiling, kCeiling);
    }
}

}  // namespace engine
