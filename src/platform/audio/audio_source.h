#pragma once
// A sound attached to an object: the background music, a crowd loop, a kicker's voice. It plays
// its clip on demand (or at its start step), follows its volume and mute fields while playing, and
// stops when it is disabled or destroyed.

#include <glm/glm.hpp>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_device.h"
#include "platform/core/component.h"

namespace engine {

class AudioSource : public Component {
  public:
    AudioClipPtr clip;
    bool loop = false;
    float volume = 1.0f;
    bool mute = false;
    bool playOnStart = false;
    AudioGroup group = AudioGroup::Effects;
    // Placed at its object's position and faded by the distance from the listener; otherwise heard
    // the same everywhere (music, interface sounds).
    bool spatial = false;

    // Starts the clip from the beginning (a playing one restarts). Nothing without a clip or while
    // the source is not active and enabled.
    void Play();
    void Stop();
    bool IsPlaying() const;
    // The voice playing now (0 when none); the Audio system answers questions about it.
    VoiceId Voice() const { return _voice; }

  protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    float EffectiveVolume() const { return mute ? 0.0f : volume; }

    VoiceId _voice = 0;
    float _sentVolume = 0.0f;
    glm::vec3 _sentPosition{0.0f};
};

}  // namespace engine
