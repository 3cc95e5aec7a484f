#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/clip_synth.h"
#include "platform/audio/master_limiter.h"
#include "platform/audio/software_mixer.h"
#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace {

using namespace engine;

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : _name(name) {
        // The old value is copied before setenv runs, since the pointer from getenv may go stale
        // once the environment changes. An empty optional means the variable did not exist, which
        // differs from it holding an empty string.
        if (const char* old = std::getenv(name)) _old = old;
        setenv(name, value, 1);
    }
    // A variable that did not exist before is removed again rather than left empty, so later tests
    // see the environment they would have seen alone.
    ~ScopedEnv() {
        if (_old)
            setenv(_name.c_str(), _old->c_str(), 1);
        else
            unsetenv(_name.c_str());
    }

  private:
    std::string _name;
    std::optional<std::string> _old;
};

// Advances virtual time by whole frames, rounding up so that at least the requested time passes.
// With a frame time of 0.02, asking for 0.05 gives 2.5 and so runs 3 steps.
void StepSeconds(Engine& engine, double seconds) {
    const int frames = static_cast<int>(std::ceil(seconds / engine.Config().virtualFrameTime));
    for (int i = 0; i < frames; ++i) engine.Step();
}

// --- Clip synthesis -----------------------------------------------------------------------------

struct ClipCase {
    // Serves as both the expected clip name and the suffix of the test's name, so it must stay
    // unique and free of spaces or punctuation.
    const char* name;
    std::function<AudioClipPtr()> make;
    double seconds;
};

class SynthesisedClip : public ::testing::TestWithParam<ClipCase> {};

TEST_P(SynthesisedClip, IsAudibleHasItsLengthAndStartsAndEndsQuietly) {
    const auto& c = GetParam();
    const AudioClipPtr clip = c.make();
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Name(), c.name);
    EXPECT_EQ(clip->SampleRate(), AudioClip::kDefaultSampleRate);
    // Rounded rather than truncated, because a product that lands just below a whole number would
    // lose a sample. For Kick, 0.35 s at 44100 samples per second gives 15435.
    EXPECT_EQ(clip->SampleCount(), static_cast<std::size_t>(std::lround(c.seconds * 44100)));
    EXPECT_NEAR(clip->Length(), c.seconds, 1e-4);
    // The peak limits show that the clip is loud enough and stays within full scale. The RMS check
    // is needed as well, since one spike in an otherwise silent buffer would pass the peak test.
    EXPECT_GT(clip->Peak(), 0.3f);
    EXPECT_LE(clip->Peak(), 1.0f);
    EXPECT_GT(clip->Rms(), 0.01f);
    // A one-shot that starts or stops away from zero clicks audibly.
    EXPECT_LT(std::fabs(clip->Samples().front()), 0.05f);
    EXPECT_LT(std::fabs(clip->Samples().back()), 0.05f);
    // Compares pointers, not samples: a second call must hand back the very same clip object.
    EXPECT_EQ(c.make(), clip) << "built once and shared";
}

INSTANTIATE_TEST_SUITE_P(ClipSynth, SynthesisedClip,
                         ::testing::Values(ClipCase{"Kick", &ClipSynth::Kick, 0.35},
                                           ClipCase{"Bounce", &ClipSynth::Bounce, 0.22},
                                           ClipCase{"Whistle", &ClipSynth::Whistle, 0.7},
                                           ClipCase{"Click", &ClipSynth::Click, 0.05},
                                           ClipCase{"WinJingle", &ClipSynth::WinJingle, 1.5},
                                           ClipCase{"LossJingle", &ClipSynth::LossJingle, 1.7}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ClipSynthTest, MusicLoopIsWholeBarsAudibleThroughoutAndSeamless) {
    const AudioClipPtr music = ClipSynth::MusicLoop();
    ASSERT_TRUE(music);
    // Long enough not to be heard turning round: a verse and a chorus, 30 seconds.
    EXPECT_DOUBLE_EQ(ClipSynth::MusicLoopSeconds(), 30.0);
    EXPECT_EQ(music->SampleCount(), 30u * 44100u);

    // No bar is silent.
    const auto& s = music->Samples();
    const std::size_t bar = s.size() / ClipSynth::kMusicBars;
    for (int b = 0; b < ClipSynth::kMusicBars; ++b) {
        double sum = 0;
        for (std::size_t i = b * bar; i < (b + 1) * bar; ++i) sum += s[i] * s[i];
        EXPECT_GT(std::sqrt(sum / bar), 0.05) << "bar " << b;
    }
    // Played end to start, the step across the seam is no bigger than the steps inside the music.
    float largestStep = 0;
    for (std::size_t i = 1; i < s.size(); ++i)
        largestStep = std::max(largestStep, std::fabs(s[i] - s[i - 1]));
    EXPECT_LE(std::fabs(s.front() - s.back()), largestStep);
}

// --- The master bus -----------------------------------------------------------------------------

TEST(MasterLimiterTest, QuietSoundPassesUntouchedALoudSumStaysUnderTheCeiling) {
    MasterLimiter limiter;
    std::vector<float> quiet{0.2f, -0.2f, 0.5f, -0.5f};
    limiter.Process(quiet.data(), 2, 2);
    EXPECT_EQ(quiet, (std::vector<float>{0.2f, -0.2f, 0.5f, -0.5f}));

    // Forty blows at full scale at once, then silence, then quiet again.
    std::vector<float> loud(std::size_t{2} * 4410, 0.0f);
    for (std::size_t i = 0; i < std::size_t{2} * 441; ++i) loud[i] = 40.0f * std::sin(0.05f * i);
    loud[3] = std::nanf("");
    limiter.Process(loud.data(), loud.size() / 2, 2);
    float peak = 0;
    for (float v : loud) peak = std::max(peak, std::fabs(v));
    EXPECT_LE(peak, MasterLimiter::kCeiling);
    EXPECT_FALSE(std::isnan(loud[3]));
    EXPECT_LT(limiter.Gain(), 1.0f) << "still recovering right after the burst";
    // The gain comes back within a second.
    std::vector<float> rest(std::size_t{2} * 44100, 0.0f);
    limiter.Process(rest.data(), rest.size() / 2, 2);
    EXPECT_GT(limiter.Gain(), 0.99f);
}

TEST(SoftwareMixerTest, SumsVoicesAtTheirGainOnBothChannelsAndStopsThemAtTheirEnd) {
    SoftwareMixer mixer;
    auto clip = std::make_shared<const AudioClip>("Step", std::vector<float>(100, 0.25f));
    mixer.Start(1, clip, 1.0f, false);
    mixer.Start(2, clip, 0.5f, true);
    std::vector<float> out(std::size_t{2} * 150);
    mixer.Render(out.data(), 150);
    EXPECT_FLOAT_EQ(out[0], 0.375f);
    EXPECT_FLOAT_EQ(out[1], 0.375f);
    EXPECT_FLOAT_EQ(out[std::size_t{2} * 120], 0.125f) << "the one-shot is over, the loop goes on";
    EXPECT_FALSE(mixer.IsPlaying(1));
    EXPECT_TRUE(mixer.IsPlaying(2));
    mixer.Stop(2);
    mixer.Render(out.data(), 10);
    EXPECT_FLOAT_EQ(out[0], 0.0f);
    EXPECT_FLOAT_EQ(mixer.RawPeak(), 0.375f);
}

// --- Audio system on the null device
// --------------------------------------------------------------

class AudioTest : public ::testing::Test {
  protected:
    // Must stay declared before the reference below, because members are initialised in
    // declaration order and the lookup needs a finished engine.
    Engine engine;  // headless by default
    Audio& audio = engine.GetSystem<Audio>();
};

TEST_F(AudioTest, HeadlessEngineUsesTheRecordingNullDevice) {
    EXPECT_TRUE(audio.UsingNullDevice());
    EXPECT_STREQ(audio.Device().Name(), "null");
}

// A long headless run plays sounds without end: the record keeps only the latest plays.
TEST_F(AudioTest, TheRecordOfPlaysStaysBounded) {
    const AudioClipPtr kick = ClipSynth::Kick();
    constexpr int kPlays = 10 * static_cast<int>(NullAudioDevice::kKeptPlays);
    for (int i = 1; i <= kPlays; ++i)
        audio.PlayClipAtPoint(kick, {static_cast<float>(i), 0, 0}, 1.0f);
    EXPECT_GE(audio.Plays().size(), NullAudioDevice::kKeptPlays);
    EXPECT_LE(audio.Plays().size(), 2 * NullAudioDevice::kKeptPlays);
    EXPECT_EQ(audio.Plays().back().position.x, static_cast<float>(kPlays))
        << "the latest play is kept";
}

TEST_F(AudioTest, ClipAtPointIsRecordedAndFadesWithDistanceFromTheListener) {
    const AudioClipPtr kick = ClipSynth::Kick();
    // No camera exists yet, and distances are heard from the origin. The recorded gain is volume
    // times attenuation: 0.8 × 1 at distance 3, 0.8 × 0.5 = 0.4 at 35, and 0 at 80.
    audio.PlayClipAtPoint(kick, {3, 0, 0}, 0.8f);
    audio.PlayClipAtPoint(kick, {35, 0, 0}, 0.8f);  // halfway through the fade
    audio.PlayClipAtPoint(kick, {0, 0, 80}, 0.8f);  // out of hearing
    ASSERT_EQ(audio.Plays().size(), 3u);
    // Refers into the record itself, so it must not be used after ClearPlays or a further play.
    const PlayRecord& near = audio.Plays()[0];
    EXPECT_EQ(near.clip, "Kick");
    EXPECT_EQ(near.position, glm::vec3(3, 0, 0));
    EXPECT_TRUE(near.spatial);
    EXPECT_FALSE(near.loop);
    EXPECT_EQ(near.group, AudioGroup::Effects);
    EXPECT_FLOAT_EQ(near.volume, 0.8f);
    EXPECT_FLOAT_EQ(near.gain, 0.8f);
    EXPECT_FLOAT_EQ(audio.Plays()[1].gain, 0.4f);
    EXPECT_FLOAT_EQ(audio.Plays()[2].gain, 0.0f);

    // Heard from a camera standing next to the far sound, it is the near one now.
    auto& ears = engine.ActiveScene().CreateObject("Camera");
    ears.AddComponent<Camera>();
    ears.GetTransform().SetPosition({30, 0, 0});
    // A frame runs between placing the camera and playing, so the listener is at x = 30. The sound
    // at 35 is then 5 away and keeps its full 0.8, where it had 0.4 before.
    engine.Step();
    audio.ClearPlays();
    audio.PlayClipAtPoint(kick, {35, 0, 0}, 0.8f);
    ASSERT_EQ(audio.Plays().size(), 1u);
    EXPECT_FLOAT_EQ(audio.Plays()[0].gain, 0.8f);
}

TEST_F(AudioTest, AttenuationIsFullNearSilentFarAndLinearBetween) {
    EXPECT_FLOAT_EQ(Audio::Attenuation(0), 1);
    EXPECT_FLOAT_EQ(Audio::Attenuation(Audio::kFullVolumeDistance), 1);
    // The midpoint is computed from the two constants, so this check still holds if the distances
    // are tuned.
    EXPECT_FLOAT_EQ(Audio::Attenuation((Audio::kFullVolumeDistance + Audio::kSilentDistance) / 2),
                    0.5f);
    EXPECT_FLOAT_EQ(Audio::Attenuation(Audio::kSilentDistance), 0);
    EXPECT_FLOAT_EQ(Audio::Attenuation(1e6f), 0);
}

TEST_F(AudioTest, VoicesEndAfterTheirClipInRealTimeEvenInSlowMotion) {
    // At this scale 0.1 s of frames is just 0.005 s of game time. A voice timed by the scaled
    // clock would still be inside the 0.05 s click, so the checks below would catch it.
    engine.TimeData().timeScale = 0.05f;
    const VoiceId click = audio.Play(ClipSynth::Click());
    // Zero is the id that stands for no voice, so it is ruled out before the id is used.
    ASSERT_NE(click, 0u);
    EXPECT_TRUE(audio.IsPlaying(click));
    StepSeconds(engine, 0.1);
    EXPECT_FALSE(audio.IsPlaying(click));
    EXPECT_EQ(audio.PlayingCount(), 0u);
}

TEST_F(AudioTest, GroupVolumeAndMuteReachPlayingVoicesOfThatGroupOnly) {
    PlayOptions music;
    music.loop = true;
    music.group = AudioGroup::Music;
    music.volume = 0.8f;
    const VoiceId bg = audio.Play(ClipSynth::MusicLoop(), music);
    PlayOptions fx;
    fx.loop = true;
    const VoiceId whistle = audio.Play(ClipSynth::Whistle(), fx);

    audio.SetMusicVolume(0.5f);
    // Own volume times group volume: 0.8 × 0.5 = 0.4. GainOf returns an optional, and the fallback
    // of -1 matches no expected gain, so a lost voice shows up as a failed comparison.
    EXPECT_FLOAT_EQ(audio.GainOf(bg).value_or(-1.0f), 0.4f);
    audio.SetMusicMuted(true);
    EXPECT_FLOAT_EQ(audio.GainOf(bg).value_or(-1.0f), 0.0f);
    EXPECT_FLOAT_EQ(audio.GainOf(whistle).value_or(-1.0f), 1.0f);
    EXPECT_TRUE(audio.IsPlaying(bg)) << "muted music keeps its place";

    audio.SetEffectsMuted(true);
    EXPECT_FLOAT_EQ(audio.GainOf(whistle).value_or(-1.0f), 0.0f);
    audio.SetEffectsMuted(false);
    audio.SetEffectsVolume(0.25f);
    EXPECT_FLOAT_EQ(audio.GainOf(whistle).value_or(-1.0f), 0.25f);
    audio.SetMusicMuted(false);
    // Back to 0.4 and not 0.8: muting leaves the group volume set earlier in place.
    EXPECT_FLOAT_EQ(audio.GainOf(bg).value_or(-1.0f), 0.4f);

    // New plays start at the group's level.
    audio.SetMusicMuted(true);
    audio.Play(ClipSynth::MusicLoop(), music);
    EXPECT_FLOAT_EQ(audio.Plays().back().gain, 0.0f);
    // The record keeps the requested volume apart from the resulting gain, so a muted play still
    // shows what the caller asked for.
    EXPECT_FLOAT_EQ(audio.Plays().back().volume, 0.8f);
}

// --- Audio source
// ---------------------------------------------------------------------------------

class AudioSourceTest : public AudioTest {
  protected:
    // The source belongs to the scene, so the returned reference lasts as long as its object.
    // Tests that need playOnStart must set it before the first step, when the component starts.
    AudioSource& MakeSource(AudioClipPtr clip, bool loop) {
        auto& go = engine.ActiveScene().CreateObject("Speaker");
        auto& source = go.AddComponent<AudioSource>();
        source.clip = std::move(clip);
        source.loop = loop;
        return source;
    }
};

TEST_F(AudioSourceTest, PlayStopAndIsPlayingFollowTheClip) {
    AudioSource& source = MakeSource(ClipSynth::Kick(), false);
    engine.Step();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(audio.Plays().empty()) << "no play on start unless asked";

    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    // The clip lasts 0.35 s: 0.2 s is still inside it, and the further 0.25 s brings the total to
    // 0.45 s, past its end.
    StepSeconds(engine, 0.2);
    EXPECT_TRUE(source.IsPlaying());
    StepSeconds(engine, 0.25);
    EXPECT_FALSE(source.IsPlaying()) << "a one-shot ends with its clip";

    source.Play();
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    source.Stop();  // stopping twice is harmless
    // Both plays are counted although the second was stopped at once, because stopping a voice
    // does not remove its record.
    ASSERT_EQ(audio.Plays().size(), 2u);
    EXPECT_EQ(audio.Plays()[0].clip, "Kick");
    EXPECT_FALSE(audio.Plays()[0].spatial);
}

TEST_F(AudioSourceTest, LoopPlaysUntilStoppedAndRestartReplacesTheVoice) {
    AudioSource& source = MakeSource(ClipSynth::Whistle(), true);
    engine.Step();
    source.Play();
    // Over four times the 0.7 s clip, so a source that ignored the loop flag would have gone quiet
    // by now.
    StepSeconds(engine, 3.0);
    EXPECT_TRUE(source.IsPlaying());
    source.Play();  // restart, not a second voice
    EXPECT_EQ(audio.PlayingCount(), 1u);
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(audio.PlayingCount(), 0u);
    ASSERT_FALSE(audio.Plays().empty());
    EXPECT_TRUE(audio.Plays().back().loop);
}

TEST_F(AudioSourceTest, PlayOnStartMuteVolumeAndDisableWhilePlaying) {
    AudioSource& source = MakeSource(ClipSynth::MusicLoop(), true);
    source.playOnStart = true;
    source.group = AudioGroup::Music;
    source.volume = 0.6f;
    engine.Step();
    ASSERT_TRUE(source.IsPlaying());
    ASSERT_EQ(audio.Plays().size(), 1u);
    EXPECT_EQ(audio.Plays()[0].group, AudioGroup::Music);
    EXPECT_FLOAT_EQ(audio.Plays()[0].volume, 0.6f);

    // The id is kept across the changes below to prove that mute and volume act on the running
    // voice instead of starting a new one.
    const VoiceId voice = source.Voice();
    source.mute = true;
    engine.Step();
    EXPECT_FLOAT_EQ(audio.GainOf(voice).value_or(-1.0f), 0.0f);
    source.mute = false;
    source.volume = 0.3f;
    engine.Step();
    EXPECT_FLOAT_EQ(audio.GainOf(voice).value_or(-1.0f), 0.3f);

    // Deactivation takes effect inside this call, so no step is needed before the checks.
    source.GetGameObject().SetActive(false);
    EXPECT_FALSE(source.IsPlaying()) << "disabling stops the sound";
    source.Play();
    EXPECT_EQ(audio.PlayingCount(), 0u) << "an inactive source does not play";
}

TEST_F(AudioSourceTest, SpatialSourceFollowsItsObject) {
    AudioSource& source = MakeSource(ClipSynth::Whistle(), true);
    source.spatial = true;
    source.GetTransform().SetPosition({5, 0, 0});
    engine.Step();
    source.Play();
    EXPECT_EQ(audio.Plays().back().position, glm::vec3(5, 0, 0));
    EXPECT_FLOAT_EQ(audio.GainOf(source.Voice()).value_or(-1.0f), 1.0f);
    // Moves the source from full volume at distance 5 to the middle of the fade at 35, measured
    // from the origin as there is no camera. The running voice picks up the new position with the
    // next step.
    source.GetTransform().SetPosition({35, 0, 0});
    engine.Step();
    EXPECT_FLOAT_EQ(audio.GainOf(source.Voice()).value_or(-1.0f), 0.5f);
}

TEST_F(AudioSourceTest, DestroyingTheSceneStopsItsSources) {
    AudioSource& source = MakeSource(ClipSynth::Whistle(), true);
    engine.Step();
    source.Play();
    engine.RegisterScene("Empty", [](Scene&) {});
    // Replaces the scene without waiting for a frame, which also destroys the source. Its
    // reference is dangling from here on, so only the audio system is asked.
    engine.LoadSceneNow("Empty");
    EXPECT_EQ(audio.PlayingCount(), 0u);
}

// --- Real devices
// ---------------------------------------------------------------------------------

TEST(AudioDeviceTest, WindowedEngineWithoutASoundCardFallsBackToTheNullDevice) {
    // Declared first so that it is destroyed last, after the engine has shut down. The log capture
    // also has to exist before the engine, since the message comes during construction.
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    LogCapture log;
    EngineConfig config;
    config.headless = false;
    Engine engine(config);
    Audio& audio = engine.GetSystem<Audio>();
    EXPECT_TRUE(audio.UsingNullDevice());
    EXPECT_TRUE(log.Contains("No audio device"));
    audio.Play(ClipSynth::Click());
    EXPECT_EQ(audio.Plays().size(), 1u);
}

// Polls every 10 ms for about 2 s in real time, then checks one last time so that a result
// arriving during the final sleep still counts.
bool WaitUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 200; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
}

TEST(AudioDeviceTest, MixerDevicePlaysStopsAndIgnoresStaleVoices) {
    // SDL's dummy driver accepts sound without any hardware, so the real mixer path can run on a
    // machine without a sound card.
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    Engine engine;
    Audio& audio = engine.GetSystem<Audio>();
    audio.UseDevice(OpenSdlAudioDevice());
    ASSERT_FALSE(audio.UsingNullDevice());
    // Play records belong to the null device; with the mixer in use the list stays empty.
    EXPECT_TRUE(audio.Plays().empty());

    const VoiceId click = audio.Play(ClipSynth::Click());
    ASSERT_NE(click, 0u);
    EXPECT_TRUE(WaitUntil([&] { return !audio.IsPlaying(click); })) << "a one-shot finishes";

    PlayOptions loop;
    loop.loop = true;
    const VoiceId whistle = audio.Play(ClipSynth::Whistle(), loop);
    ASSERT_NE(whistle, 0u);
    // An old id must not reach whichever voice now occupies its channel. If ids were plain channel
    // numbers, these two calls could silence the whistle.
    audio.Stop(click);  // finished long ago; its channel may be the whistle's now
    audio.SetVoiceVolume(click, 0.0f);
    EXPECT_TRUE(audio.IsPlaying(whistle));
    EXPECT_FLOAT_EQ(audio.GainOf(whistle).value_or(-1.0f), 1.0f);
    std::this_thread::sleep_for(std::chrono::milliseconds(800));  // longer than the clip
    EXPECT_TRUE(audio.IsPlaying(whistle)) << "a loop keeps going";
    audio.Stop(whistle);
    EXPECT_FALSE(audio.IsPlaying(whistle));
}

}  // namespace
