#pragma once
// The game's sounds, synthesised in code so the build ships no audio files: a kick, a ball bounce,
// a referee whistle, a button click, a countdown tick, a pop, a coin chime, the win and loss
// jingles and a seamless chiptune music loop. Each clip is built once on first use and shared
// afterwards.

#include "platform/audio/audio_clip.h"

namespace engine {

class ClipSynth {
  public:
    // The music loop: sixteen bars of 4/4 at 128 beats per minute (exactly 30 seconds), a verse
    // and a chorus, so it does not turn round every few moments.
    static constexpr int kMusicBars = 16;
    static constexpr double kMusicTempo = 128.0;
    static constexpr double MusicLoopSeconds() { return kMusicBars * 4 * 60.0 / kMusicTempo; }

    // A punchy thump: a falling low tone with a short leather slap on top.
    static AudioClipPtr Kick();
    // A softer, shorter thud for the ball meeting the ground.
    static AudioClipPtr Bounce();
    // A referee's pea whistle: a bright tone with the trill of the rattling pea.
    static AudioClipPtr Whistle();
    // A short tick for button presses.
    static AudioClipPtr Click();
    // A woody clock tick, for a countdown's seconds.
    static AudioClipPtr Tick();
    // A bubbly pop, for something appearing on the field.
    static AudioClipPtr Pop();
    // A bright two-note chime, for points landing on the counter.
    static AudioClipPtr Coin();
    // A short fanfare for a won level: a rising major arpeggio landing on a ringing chord.
    static AudioClipPtr WinJingle();
    // A short falling phrase for a lost level, gentle rather than harsh.
    static AudioClipPtr LossJingle();
    // Cheerful lead, bass, arpeggio and drums; the end runs straight into the start.
    static AudioClipPtr MusicLoop();
};

}  // namespace engine
