#include <algorithm>
#include <memory>

#include "platform/audio/audio_device.h"

namespace engine {

VoiceId NullAudioDevice::Start(const VoiceRequest& request) {
    if (!request.clip) return 0;
    const VoiceId id = ++_next;
    _voices.push_back({id, request.clip->Length(), request.loop, request.gain});
    if (_mix) _mix->Start(id, request.clip, request.gain, request.loop);
    // Dropping the older half at once keeps the cost of a play constant.
    if (_plays.size() >= 2 * kKeptPlays) _plays.erase(_plays.begin(), _plays.begin() + kKeptPlays);
    _plays.push_back({request.clip->Name(), request.position, request.spatial, request.volume,
                      request.gain, request.loop, request.group, frame});
    return id;
}

void NullAudioDevice::Stop(VoiceId voice) {
    std::erase_if(_voices, [voice](const Voice& v) { return v.id == voice; });
    if (_mix) _mix->Stop(voice);
}

bool NullAudioDevice::IsPlaying(VoiceId voice) const {
    return std::any_of(_voices.begin(), _voices.end(),
                       [voice](const Voice& v) { return v.id == voice; });
}

void NullAudioDevice::SetGain(VoiceId voice, float gain) {
    for (Voice& v : _voices)
        if (v.id == voice) v.gain = gain;
    if (_mix) _mix->SetGain(voice, gain);
}

void NullAudioDevice::SetRendering(bool on) {
    if (!on) {
        _mix.reset();
        return;
    }
    if (!_mix) _mix = std::make_unique<SoftwareMixer>(AudioClip::kDefaultSampleRate);
    _owedFrames = 0;
}

float NullAudioDevice::GainOf(VoiceId voice) const {
    for (const Voice& v : _voices)
        if (v.id == voice) return v.gain;
    return -1.0f;
}

void NullAudioDevice::Advance(double seconds) {
    if (_mix && seconds > 0) {
        _owedFrames += seconds * AudioClip::kDefaultSampleRate;
        const auto frames = static_cast<std::size_t>(_owedFrames);
        _owedFrames -= static_cast<double>(frames);
        _scratch.resize(frames * SoftwareMixer::kChannels);
        if (frames) _mix->Render(_scratch.data(), frames);
    }
    for (Voice& v : _voices)
        if (!v.loop) v.remaining -= seconds;
    std::erase_if(_voices, [](const Voice& v) { return !v.loop && v.remaining <= 0.0; });
}

}  // namespace engine
