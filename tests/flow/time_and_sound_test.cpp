/*
 * Checks how time requests and sound switches take effect in the engine. Both fixtures build a
 * scene object in SetUp and run one frame, so the components have started before a test body
 * begins. The time tests send requests, let the harness run for some seconds of real time and read
 * the global scale and fixed step back from the engine. The sound tests work the switches on the
 * component itself and look at the music source or at the engine's record of plays.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "flow/global_time_manager.h"
#include "flow/sound_manager.h"
#include "platform/audio/audio.h"
#include "platform/audio/clip_synth.h"
#include "platform/core/time.h"
#include "support/engine_fixture.h"

namespace {

class TimeManagerTest : public mztest::EngineTest {
  protected:
    void SetUp() override {
        // Both values differ from what the manager sets at start (1 and 0.02), so
        // StartResetsToRealTime cannot pass on leftovers.
        engine::Time::SetTimeScale(0.5f);
        engine::Time::SetFixedDeltaTime(0.05f);
        time = &harness.CreateObject("Time").AddComponent<MzGlobalTimeManager>();
        harness.Frames(1);
    }
    static float Scale() { return engine::Time::TimeScale(); }
    static float Fixed() { return engine::Time::FixedDeltaTime(); }

    MzGlobalTimeManager* time = nullptr;
};

TEST_F(TimeManagerTest, StartResetsToRealTime) {
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    EXPECT_FLOAT_EQ(Fixed(), 0.02f);
}

TEST_F(TimeManagerTest, RequestsSetScaleAndPhysicsStep) {
    struct Case {
        void (*request)();
        float scale, fixed;
    };
    // Slow motion shrinks the physics step along with the scale, 0.02 * 0.05 = 0.001, while fast
    // motion leaves it at 0.02. The row after slow motion therefore also shows the step being
    // restored.
    const Case cases[] = {
        {[] { MzGlobalTimeManagerEvent::DoSlowMotion(0); }, 0.05f, 0.001f},
        {[] { MzGlobalTimeManagerEvent::DoFastMotion(0); }, 2.0f, 0.02f},
        {[] { MzGlobalTimeManagerEvent::StopTime(); }, 0.0f, 0.02f},
        {[] { MzGlobalTimeManagerEvent::DoRealTime(); }, 1.0f, 0.02f},
    };
    for (const Case& c : cases) {
        c.request();
        EXPECT_FLOAT_EQ(Scale(), c.scale);
        EXPECT_FLOAT_EQ(Fixed(), c.fixed);
        harness.Seconds(0.5);
        EXPECT_FLOAT_EQ(Scale(), c.scale) << "no delay: stays until the next request";
    }
}

TEST_F(TimeManagerTest, SlowMotionReturnsAfterItsDelayInGameTime) {
    MzGlobalTimeManagerEvent::DoSlowMotion(1);
    harness.Seconds(19.5);  // 0.975 s of game time at a twentieth
    EXPECT_FLOAT_EQ(Scale(), 0.05f);
    // One more second adds 0.05 s of game time, 1.025 s in all, which passes the delay of 1.
    harness.Seconds(1.0);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    EXPECT_FLOAT_EQ(Fixed(), 0.02f);
}

TEST_F(TimeManagerTest, FastMotionReturnsAfterItsDelayInGameTime) {
    MzGlobalTimeManagerEvent::DoFastMotion(1);
    harness.Seconds(0.45);  // 0.9 s of game time
    EXPECT_FLOAT_EQ(Scale(), 2.0f);
    // At double speed this adds 0.2 s, so 1.1 s of game time have passed.
    harness.Seconds(0.1);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
}

TEST_F(TimeManagerTest, StopFreezesAPendingReturn) {
    MzGlobalTimeManagerEvent::DoSlowMotion(0.5f);
    MzGlobalTimeManagerEvent::StopTime();
    harness.Seconds(30);
    EXPECT_FLOAT_EQ(Scale(), 0.0f) << "a delay counted in game time never elapses while stopped";
}

TEST_F(TimeManagerTest, APendingReturnIsNotCancelledByLaterRequests) {
    MzGlobalTimeManagerEvent::DoFastMotion(0.5f);
    MzGlobalTimeManagerEvent::DoFastMotion(0);  // no delay of its own
    harness.Seconds(0.3);                       // 0.6 s of game time
    // The return asked for by the first request still fires at 0.5 s, although the second request
    // came without one.
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
}

TEST_F(TimeManagerTest, AnUnknownRequestFailsAndChangesNothing) {
    MzGlobalTimeManagerEvent bad;
    bad.Event = static_cast<GlobalTimeEvents>(9);
    // The handler is called directly, so the exception comes straight from it and no publishing is
    // involved.
    EXPECT_THROW(time->OnMzEvent(bad), std::out_of_range);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
}

TEST_F(TimeManagerTest, DisabledManagerIgnoresRequests) {
    time->SetEnabled(false);
    MzGlobalTimeManagerEvent::StopTime();
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
}

class SoundManagerTest : public mztest::EngineTest {
  protected:
    void SetUp() override {
        auto& go = harness.CreateObject("Sound");
        music = &go.AddComponent<engine::AudioSource>();
        music->clip = engine::ClipSynth::MusicLoop();
        music->loop = true;
        music->group = engine::AudioGroup::Music;
        sound = &go.AddComponent<MzSoundManager>();
        // The source has to be linked before the frame below, in which the manager starts the
        // music.
        sound->bgMusic = music;
        harness.Frames(1);
    }
    engine::Audio& Audio() { return harness.GetEngine().GetSystem<engine::Audio>(); }

    engine::AudioSource* music = nullptr;
    MzSoundManager* sound = nullptr;
};

TEST_F(SoundManagerTest, MusicStartsWithTheFirstSceneWhenBothSwitchesAreOn) {
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_TRUE(sound->CanPlayBgMusic());
    EXPECT_TRUE(sound->CanPlaySoundFx());
}

TEST_F(SoundManagerTest, MusicFollowsTheMusicAndMasterSwitches) {
    sound->EnableMusic(false);
    EXPECT_FALSE(music->IsPlaying());
    sound->EnableMasterSound(false);
    sound->EnableMusic(true);
    EXPECT_FALSE(music->IsPlaying()) << "the master switch still holds it";
    sound->EnableMasterSound(true);
    EXPECT_TRUE(music->IsPlaying());
    sound->EnableSoundFx(false);
    EXPECT_TRUE(music->IsPlaying()) << "the effects switch leaves the music alone";
}

TEST_F(SoundManagerTest, EffectsPlayOnlyWhileBothSwitchesAllow) {
    // Empties the record of plays, so the counts below cover only this test's effects.
    Audio().ClearPlays();
    sound->PlayFx(engine::ClipSynth::Kick(), {1, 0, 2});
    EXPECT_EQ(Audio().Plays().size(), 1u);
    sound->EnableSoundFx(false);
    sound->PlayFx(engine::ClipSynth::Kick(), {1, 0, 2});
    sound->EnableSoundFx(true);
    sound->EnableMasterSound(false);
    sound->PlayFx(engine::ClipSynth::Kick(), {1, 0, 2});
    // Still one: the second call was blocked by the effects switch alone and the third by the
    // master switch alone.
    EXPECT_EQ(Audio().Plays().size(), 1u);
    EXPECT_FALSE(music->IsPlaying()) << "the master switch silences the music too";
}

TEST_F(SoundManagerTest, ChangeBgMusicPlaysEvenWithTheMusicSwitchOff) {
    sound->EnableMusic(false);
    auto whistle = engine::ClipSynth::Whistle();
    // Changing the clip starts playback without consulting the music switch, which is still off
    // here.
    sound->ChangeBgMusic(whistle);
    EXPECT_EQ(music->clip, whistle);
    EXPECT_TRUE(music->IsPlaying());
    sound->ChangeBgMusic(nullptr);
    EXPECT_EQ(music->clip, whistle) << "no clip, no change";
}

}  // namespace
