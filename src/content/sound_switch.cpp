/*
 * Keeps no on/off state of its own: the look is redrawn from the sound manager's flags on enable
 * and after each toggle, so a change made elsewhere shows only at the next of these moments.
 */
#include "content/sound_switch.h"

#include "flow/sound_manager.h"
#include "platform/ui/image.h"
#include "platform/ui/sprites.h"

namespace content {

bool SoundSwitch::On() const {
    const MzSoundManager* sound = MzSoundManager::Instance();
    return channel == Channel::Music ? sound->MusicEnabled : sound->SoundFxEnabled;
}

void SoundSwitch::Toggle() {
    MzSoundManager* sound = MzSoundManager::Instance();
    if (channel == Channel::Music)
        sound->EnableMusic(!sound->MusicEnabled);
    else
        sound->EnableSoundFx(!sound->SoundFxEnabled);
    Refresh();
}

void SoundSwitch::Refresh() {
    const bool on = On();
    if (face) face->color = on ? onColor : offColor;
    if (icon) icon->sprite = on ? engine::Sprites::SpeakerOn() : engine::Sprites::SpeakerOff();
}

}  // namespace content
