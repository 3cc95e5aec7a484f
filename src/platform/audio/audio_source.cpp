/*
 * Plays one voice at a time through the engine's Audio system and keeps its id, with 0 for none.
 * Play sends the fields as they stand; OnUpdate then compares volume and position with the values
 * last sent and forwards only differences. Disabling and destroying both end in Stop.
 */
#include "platform/audio/audio_source.h"

#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace engine {

void AudioSource::Play() {
    if (!clip) return;
    if (!IsActiveAndEnabled()) {
        Log::Dev("AudioSource on {}: cannot play while inactive", GetGameObject().Name);
        return;
    }
    Audio& audio = Engine::Current().GetSystem<Audio>();
    // Must come before the new play: _voice is overwritten below, and a loop still running under
    // the old id could no longer be stopped from here.
    audio.Stop(_voice);
    PlayOptions options;
    options.loop = loop;
    options.volume = EffectiveVolume();
    options.group = group;
    if (spatial) options.position = GetTransform().Position();
    _voice = audio.Play(clip, options);
    _sentVolume = options.volume;
    _sentPosition = options.position.value_or(glm::vec3(0.0f));
}

void AudioSource::Stop() {
    if (!_voice) return;
    if (Engine::HasCurrent())
        if (Audio* audio = Engine::Current().FindSystem<Audio>()) audio->Stop(_voice);
    _voice = 0;
}

bool AudioSource::IsPlaying() const {
    if (!_voice || !Engine::HasCurrent()) return false;
    const Audio* audio = Engine::Current().FindSystem<Audio>();
    return audio && audio->IsPlaying(_voice);
}

void AudioSource::OnStart() {
    if (playOnStart) Play();
}

// Changes to clip, loop or group are not looked at here; they wait for the next Play.
void AudioSource::OnUpdate() {
    if (!_voice) return;
    Audio* audio = Engine::Current().FindSystem<Audio>();
    if (!audio || !audio->IsPlaying(_voice)) {
        _voice = 0;
        return;
    }
    // Fields are plain members, so changes made while playing are picked up here.
    if (EffectiveVolume() != _sentVolume) {
        _sentVolume = EffectiveVolume();
        audio->SetVoiceVolume(_voice, _sentVolume);
    }
    if (spatial) {
        const glm::vec3 p = GetTransform().Position();
        if (p != _sentPosition) {
            _sentPosition = p;
            audio->SetVoicePosition(_voice, p);
        }
    }
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
}

}  // namespace engine
