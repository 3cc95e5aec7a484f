#include "platform/audio/software_mixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

SoftwareMixer::SoftwareMixer(int outputRate)
    : _limiter(outputRate), _rate(std::max(1, outputRate)) {}

void SoftwareMixer::Start(std::uint64_t id, AudioClipPtr clip, float gain, bool loop) {
    Stop(id);
    if (!clip || clip->SampleCount() == 0) return;
    const double step = static_cast<double>(clip->SampleRate()) / _rate;
    _voices.push_back({id, std::move(clip), 0.0, step, gain, loop});
}

void SoftwareMixer::Stop(std::uint64_t id) {
    std::erase_if(_voices, [id](const Voice& v) { return v.id == id; });
}

void SoftwareMixer::SetGain(std::uint64_t id, float gain) {
    for (Voice& v : _voices)
        if (v.id == id) v.gain = gain;
}

bool SoftwareMixer::IsPlaying(std::uint64_t id) const {
    return std::any_of(_voices.begin(), _voices.end(), [id](const Voice& v) { return v.id == id; });
}

void SoftwareMixer::Render(float* out, std::size_t frames) {
    std::fill(out, out + frames * kChannels, 0.0f);
    for (Voice& v : _voices) {
        const std::vector<float>& s = v.clip->Samples();
        const double length = static_cast<double>(s.size());
        for (std::size_t f = 0; f < frames; ++f) {
            if (v.position >= length) {
                if (!v.loop) break;
                v.position = std::fmod(v.position, length);
            }
            const float x = s[static_cast<std::size_t>(v.position)] * v.gain;
            out[f * kChannels] += x;
            out[f * kChannels + 1] += x;
            v.position += v.step;
        }
    }
    std::erase_if(_voices, [](const Voice& v) {
        return !v.loop && v.position >= static_cast<double>(v.clip->SampleCount());
    });
    for (std::size_t i = 0; i < frames * kChannels; ++i)
        _rawPeak = std::max(_rawPeak, std::fabs(out[i]));
    _limiter.Process(out, frames, kChannels);
    for (std::size_t i = 0; i < frames * kChannels; ++i) _peak = std::max(_peak, std::fabs(out[i]));
}

}  // namespace engine
