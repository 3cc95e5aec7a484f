#pragma once
// The engine's sound: one device (the sound card, or the silent recording null device for headless
// runs, tests and machines without sound), the music and effects groups with their volume and mute
// switches, and one-shot effects placed in the world.

#include <glm/glm.hpp>

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_device.h"
#include "platform/core/engine.h"

namespace engine {

struct PlayOptions {
    bool loop = false;
    float volume = 1.0f;
    AudioGroup group = AudioGroup::Effects;
    // Placed in the world: the voice fades with its distance from the listener.
    std::optional<glm::vec3> position;
};

class Audio : public EngineSystem {
  public:
    // Distance attenuation: full volume up to kFullVolumeDistance from the listener, then a linear
    // fade to silence at kSilentDistance. Tuned for a pitch seen from a camera a dozen metres away.
    static constexpr float kFullVolumeDistance = 10.0f;
    static constexpr float kSilentDistance = 60.0f;
    static float Attenuation(float distance);

    // Opens the sound card unless the engine runs headless; falls back to the null device when no
    // card can be opened.
    Audio();
    ~Audio() override;

    // Replaces the device (null: the null device). Voices of the old device stop.
    void UseDevice(std::unique_ptr<AudioDevice> device);
    AudioDevice& Device() { return *_device; }
    bool UsingNullDevice() const { return _null != nullptr; }
    // The null device, when it is the one in use.
    NullAudioDevice* NullDevice() { return _null; }
    // What the null device recorded (empty on a sound card).
    const std::vector<PlayRecord>& Plays() const;
    void ClearPlays();

    VoiceId Play(const AudioClipPtr& clip, const PlayOptions& options = {});
    void Stop(VoiceId voice);
    void StopAll();
    bool IsPlaying(VoiceId voice) const;
    // Volume (0..1, before group and distance) and world position of a playing voice.
    void SetVoiceVolume(VoiceId voice, float volume);
    void SetVoicePosition(VoiceId voice, const glm::vec3& position);
    // The gain the device plays a voice at now, or nothing when it is not playing.
    std::optional<float> GainOf(VoiceId voice) const;
    std::size_t PlayingCount() const;

    // A one-shot effect at a world position, attenuated by its distance from the listener.
    VoiceId PlayClipAtPoint(const AudioClipPtr& clip, const glm::vec3& position,
                            float volume = 1.0f);

    // Group switches; changes reach playing voices at once.
    float MusicVolume() const { return GroupVolume(AudioGroup::Music); }
    void SetMusicVolume(float volume) { SetGroupVolume(AudioGroup::Music, volume); }
    bool MusicMuted() const { return GroupMuted(AudioGroup::Music); }
    void SetMusicMuted(bool muted) { SetGroupMuted(AudioGroup::Music, muted); }
    float EffectsVolume() const { return GroupVolume(AudioGroup::Effects); }
    void SetEffectsVolume(float volume) { SetGroupVolume(AudioGroup::Effects, volume); }
    bool EffectsMuted() const { return GroupMuted(AudioGroup::Effects); }
    void SetEffectsMuted(bool muted) { SetGroupMuted(AudioGroup::Effects, muted); }
    float GroupVolume(AudioGroup group) const;
    void SetGroupVolume(AudioGroup group, float volume);
    bool GroupMuted(AudioGroup group) const;
    void SetGroupMuted(AudioGroup group, bool muted);

    // Where the world is heard from: the main camera, otherwise the origin.
    glm::vec3 ListenerPosition() const;

    void OnLateFrame() override;

  private:
    struct Voice {
        VoiceId id;
        AudioGroup group;
        float volume;
        std::optional<glm::vec3> position;
    };
    struct Group {
        float volume = 1.0f;
        bool muted = false;
    };

    float GainFor(const Voice& v, const glm::vec3& listener) const;
    void Regain(const glm::vec3& listener);
    Voice* Find(VoiceId voice);
    const Voice* Find(VoiceId voice) const;

    std::unique_ptr<AudioDevice> _device;
    NullAudioDevice* _null = nullptr;  // _device, when it is the null device
    std::vector<Voice> _voices;
    std::array<Group, 2> _groups{};
    glm::vec3 _listener{0.0f};
};

}  // namespace engine
