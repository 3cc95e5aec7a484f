/*
 * Plays clips through one device and keeps a list of voices with the volume, group and position
 * needed to recompute their gain. Play computes the first gain; later changes to a voice, a group
 * or the listener go through GainFor to the device again. The device decides whether a voice is
 * still playing, and OnLateFrame drops the ended ones. _null points at the device only while it is
 * the recording null device.
 */
#include "platform/audio/audio.h"

#include <algorithm>
#include <cmath>

#include "platform/core/camera.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"

namespace engine {

namespace {

// NaN and both infinities become 0, since clamping alone would let NaN through into the gains.
float Clamp01(float v) {
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}

std::size_t Index(AudioGroup group) {
    return group == AudioGroup::Music ? 1 : 0;
}

}  // namespace

// With the limits at 10 and 60, a distance of 35 gives 1 - 25 / 50 = 0.5.
float Audio::Attenuation(float distance) {
    if (!(distance > kFullVolumeDistance)) return 1.0f;  // also NaN: better loud than lost
    if (distance >= kSilentDistance) return 0.0f;
    return 1.0f - (distance - kFullVolumeDistance) / (kSilentDistance - kFullVolumeDistance);
}

Audio::Audio() {
    // Without a current engine, or with a headless one, no card is opened and UseDevice falls back
    // to the null device.
    const bool wantCard = Engine::HasCurrent() && !Engine::Current().Headless();
    UseDevice(wantCard ? OpenSdlAudioDevice() : nullptr);
}

Audio::~Audio() {
    if (_device) _device->StopAll();
}

void Audio::UseDevice(std::unique_ptr<AudioDevice> device) {
    if (_device) _device->StopAll();
    // Voice ids belong to the device that issued them, so the list cannot outlive it. Group
    // volumes and mutes carry over.
    _voices.clear();
    _device.reset();  // one card open at a time
    if (device) {
        _device = std::move(device);
        _null = nullptr;
    } else {
        auto null = std::make_unique<NullAudioDevice>();
        _null = null.get();
        _device = std::move(null);
    }
    Log::Dev("Audio device: {}", _device->Name());
}

const std::vector<PlayRecord>& Audio::Plays() const {
    static const std::vector<PlayRecord> none;
    return _null ? _null->Plays() : none;
}

void Audio::ClearPlays() {
    if (_null) _null->ClearPlays();
}

// A voice at 0.8 in a group at 0.5, placed 35 away, gets 0.8 * 0.5 * 0.5 = 0.2. Muting leaves the
// stored volume alone, so unmuting restores it.
float Audio::GainFor(const Voice& v, const glm::vec3& listener) const {
    const Group& g = _groups[Index(v.group)];
    if (g.muted) return 0.0f;
    float gain = v.volume * g.volume;
    if (v.position) gain *= Attenuation(glm::distance(*v.position, listener));
    return gain;
}

VoiceId Audio::Play(const AudioClipPtr& clip, const PlayOptions& options) {
    if (!clip) return 0;
    const glm::vec3 listener = ListenerPosition();
    Voice voice{0, options.group, Clamp01(options.volume), options.position};

    VoiceRequest request;
    request.clip = clip;
    request.loop = options.loop;
    request.volume = voice.volume;
    request.gain = GainFor(voice, listener);
    request.group = options.group;
    request.spatial = options.position.has_value();
    request.position = options.position.value_or(glm::vec3(0.0f));
    // Set before Start so the frame number is in place when the null device handles the request.
    if (_null && Engine::HasCurrent()) _null->frame = Engine::Current().TimeData().frameCount;

    voice.id = _device->Start(request);
    // An id of 0 means nothing was started; such a voice is not tracked, and the other methods
    // ignore that id.
    if (voice.id) _voices.push_back(voice);
    return voice.id;
}

VoiceId Audio::PlayClipAtPoint(const AudioClipPtr& clip, const glm::vec3& position, float volume) {
    PlayOptions options;
    options.volume = volume;
    options.position = position;
    return Play(clip, options);
}

void Audio::Stop(VoiceId voice) {
    if (!voice) return;
    _device->Stop(voice);
    std::erase_if(_voices, [voice](const Voice& v) { return v.id == voice; });
}

void Audio::StopAll() {
    _device->StopAll();
    _voices.clear();
}

bool Audio::IsPlaying(VoiceId voice) const {
    return voice && _device->IsPlaying(voice);
}

Audio::Voice* Audio::Find(VoiceId voice) {
    for (Voice& v : _voices)
        if (v.id == voice) return &v;
    return nullptr;
}

const Audio::Voice* Audio::Find(VoiceId voice) const {
    for (const Voice& v : _voices)
        if (v.id == voice) return &v;
    return nullptr;
}

void Audio::SetVoiceVolume(VoiceId voice, float volume) {
    if (Voice* v = Find(voice)) {
        v->volume = Clamp01(volume);
        _device->SetGain(voice, GainFor(*v, ListenerPosition()));
    }
}

void Audio::SetVoicePosition(VoiceId voice, const glm::vec3& position) {
    if (Voice* v = Find(voice)) {
        // A voice started without a position gains one here and fades with distance from then on.
        v->position = position;
        _device->SetGain(voice, GainFor(*v, ListenerPosition()));
    }
}

std::optional<float> Audio::GainOf(VoiceId voice) const {
    const Voice* v = Find(voice);
    // A voice can end on the device before OnLateFrame drops it from the list, so both are
    // checked.
    if (!v || !_device->IsPlaying(voice)) return std::nullopt;
    return GainFor(*v, ListenerPosition());
}

std::size_t Audio::PlayingCount() const {
    return static_cast<std::size_t>(
        std::count_if(_voices.begin(), _voices.end(),
                      [this](const Voice& v) { return _device->IsPlaying(v.id); }));
}

float Audio::GroupVolume(AudioGroup group) const {
    return _groups[Index(group)].volume;
}

bool Audio::GroupMuted(AudioGroup group) const {
    return _groups[Index(group)].muted;
}

void Audio::SetGroupVolume(AudioGroup group, float volume) {
    _groups[Index(group)].volume = Clamp01(volume);
    Regain(ListenerPosition());
}

void Audio::SetGroupMuted(AudioGroup group, bool muted) {
    _groups[Index(group)].muted = muted;
    Regain(ListenerPosition());
}

void Audio::Regain(const glm::vec3& listener) {
    // Remembers which position the gains were computed for, so OnLateFrame can tell when they are
    // out of date.
    _listener = listener;
    for (const Voice& v : _voices) _device->SetGain(v.id, GainFor(v, listener));
}

// Needs an engine before asking for the main camera; with neither, distances are measured from the
// origin.
glm::vec3 Audio::ListenerPosition() const {
    if (!Engine::HasCurrent()) return glm::vec3(0.0f);
    if (Camera* camera = Camera::Main()) return camera->GetTransform().Position();
    return glm::vec3(0.0f);
}

void Audio::OnLateFrame() {
    // Sound runs on real time: slow motion does not stretch a clip.
    _device->Advance(Engine::Current().TimeData().unscaledDeltaTime);
    // Comes after Advance, so voices that ended in this step are dropped before gains are updated.
    std::erase_if(_voices, [this](const Voice& v) { return !_device->IsPlaying(v.id); });
    const bool anySpatial = std::any_of(_voices.begin(), _voices.end(),
                                        [](const Voice& v) { return v.position.has_value(); });
    // Voices without a position do not depend on the listener, so a moving camera costs nothing
    // here.
    if (!anySpatial) return;
    const glm::vec3 listener = ListenerPosition();
    if (listener != _listener) Regain(listener);
}

}  // namespace engine
