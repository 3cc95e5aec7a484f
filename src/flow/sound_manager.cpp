/*
 * Gates sound on the master switch plus one of the two others: changing the master or music switch
 * re-evaluates the music at once, while PlayFx reads its switches at each call.
 */
#include "flow/sound_manager.h"

#include "platform/audio/audio.h"
#include "platform/core/engine.h"

void MzSoundManager::OnStart() {
    MzPersistentSingleton::OnStart();
    if (bgMusic && bgMusic->clip) BgMusicCheck();
}

void MzSoundManager::PlayFx(const engine::AudioClipPtr& clip, const glm::vec3& pos) {
    if (!CanPlaySoundFx() || !clip) return;
    engine::Engine::Current().GetSystem<engine::Audio>().PlayClipAtPoint(clip, pos);
}

void MzSoundManager::PlayBgMusic() {
    if (CanPlayBgMusic() && bgMusic) bgMusic->Play();
}

void MzSoundManager::StopBgMusic() {
    if (bgMusic) bgMusic->Stop();
}

void MzSoundManager::ChangeBgMusic(const engine::AudioClipPtr& clip) {
    if (!clip || !bgMusic) return;
    bgMusic->Stop();
    bgMusic->clip = clip;
    bgMusic->Play();
}

// With master on and music off, CanPlayBgMusic is false and the source stops.
void MzSoundManager::BgMusicCheck() {
    if (CanPlayBgMusic())
        PlayBgMusic();
    else
        StopBgMusic();
}

void MzSoundManager::EnableMasterSound(bool enable) {
    MasterSoundEnabled = enable;
    BgMusicCheck();
}

void MzSoundManager::EnableMusic(bool enable) {
    MusicEnabled = enable;
    BgMusicCheck();
}

// No music check is needed, because CanPlayBgMusic does not read this switch.
void MzSoundManager::EnableSoundFx(bool enable) {
    SoundFxEnabled = enable;
}
