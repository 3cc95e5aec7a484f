#pragma once
// The merge mode's sound effects, synthesised once for the run: a unit popping onto its tile, two
// units merging (a rising chime), a blow landing and a fighter hitting the ground.

#include "platform/audio/audio_clip.h"

namespace content::merge_sounds {

engine::AudioClipPtr Spawn();
engine::AudioClipPtr Merge();
engine::AudioClipPtr Hit();
engine::AudioClipPtr Fall();

}  // namespace content::merge_sounds
