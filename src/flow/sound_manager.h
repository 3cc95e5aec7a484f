#pragma once
// The run's sound: the background music and the master, music and effects switches, and one-shot
// effects at a point in the world. The switches start on with every run; the menu's controls drive
// them.

#include <glm/glm.hpp>

#include "framework/persistent_singleton.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/ref.h"

class MzSoundManager : public MzPersistentSingleton<MzSoundManager> {
  public:
    engine::Ref<engine::AudioSource> bgMusic;
    bool MasterSoundEnabled = true;
    bool SoundFxEnabled = true;
    bool MusicEnabled = true;

    void PlayFx(const engine::AudioClipPtr& clip, const glm::vec3& pos);
    bool CanPlaySoundFx() const { return MasterSoundEnabled && SoundFxEnabled; }
    void PlayBgMusic();
    bool CanPlayBgMusic() const { return MasterSoundEnabled && MusicEnabled; }
    void StopBgMusic();
    // Plays the clip as the music at once, whatever the switches say.
    void ChangeBgMusic(const engine::AudioClipPtr& clip);
    // Music on when both switches allow it, off otherwise.
    void BgMusicCheck();
    void EnableMasterSound(bool enable);
    void EnableMusic(bool enable);
    void EnableSoundFx(bool enable);

  protected:
    void OnStart() override;
};
