// A busy merge fight heard through the null device's mix: a dozen fighters trading blows over the
// music sum far past full scale, and the master limiter keeps every sample under its ceiling.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/game/game_content.h"
#include "content/level_shell.h"
#include "content/level_table.h"
#include "content/merger/stored_board.h"
#include "flow/level_manager.h"
#include "flow/sound_manager.h"
#include "framework/events/merger_specific_events.h"
#include "modes/merger/fight/merger_fight_referee.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/clip_synth.h"
#include "platform/audio/master_limiter.h"
#include "platform/store/persistent_store.h"
#include "support/engine_fixture.h"
#include "support/returning_player.h"

namespace {

struct Heard {
    std::vector<engine::PlayRecord> plays;
    float rawPeak = 0, peak = 0;
};

// Fights the merge level with that stored board, its end panel opening after; what was heard.
Heard Fight(int scene, const std::string& board) {
    Heard heard;
    MzLevelManager::ResetHomeScreenShown();
    mztest::EngineHarness harness;
    mztest::StoreProfile();
    engine::PersistentStore::Get().SetString("Player 1", mztest::StoredBoard(board));
    auto& audio = harness.GetEngine().GetSystem<engine::Audio>();
    EXPECT_NE(audio.NullDevice(), nullptr);
    if (!audio.NullDevice()) return heard;
    audio.NullDevice()->SetRendering(true);

    // The run's sound manager and its music, as the first scene makes them.
    harness.LoadScene("Boot", [](engine::Scene& s) {
        auto& go = s.CreateObject("SoundManager");
        auto& music = go.AddComponent<engine::AudioSource>();
        music.clip = engine::ClipSynth::MusicLoop();
        music.loop = true;
        music.volume = 0.6f;
        music.group = engine::AudioGroup::Music;
        go.AddComponent<MzSoundManager>().bgMusic = &music;
    });
    harness.Frames(2);
    content::RegisterGameLevels();
    const content::LevelEntry* entry = content::FindLevel(scene);
    EXPECT_NE(entry, nullptr);
    if (!entry) return heard;
    harness.LoadScene("Level " + std::to_string(scene),
                      [entry](engine::Scene& s) { content::BuildLevelScene(s, *entry); });
    MzLevelManager& level = *MzLevelManager::Instance();
    EXPECT_TRUE(harness.FramesUntil([&] { return level.LevelState == MzLevelState::Load; }, 400));
    level.StartLevel();
    harness.Frames(1);
    MzGameSpecificEvents::MzMergerSpecificEvents::Trigger(
        MzMergerConstants::Enums::MergerSpecificEvents::Fight);
    auto* referee = engine::FindFirstActive<MzMergerFightReferee>();
    EXPECT_NE(referee, nullptr);
    if (!referee) return heard;
    EXPECT_TRUE(harness.FramesUntil([&] { return referee->Ended(); }, 70 * 60));
    harness.Seconds(3);  // the falls, the end panel and its jingle
    heard.plays = audio.Plays();
    if (const engine::SoftwareMixer* mix = audio.NullDevice()->Mix()) {
        heard.rawPeak = mix->RawPeak();
        heard.peak = mix->Peak();
    }
    MzLevelManager::ResetHomeScreenShown();
    return heard;
}

int Count(const Heard& heard, const std::string& clip) {
    int n = 0;
    for (const auto& play : heard.plays) n += play.clip == clip;
    return n;
}

TEST(FightSoundTest, ABusyFightOverTheMusicNeverClipsAndALostLevelEndsOnItsJingle) {
    const Heard heard = Fight(11, "211111111111");
    EXPECT_GT(Count(heard, "Hit"), 20) << "a busy fight";
    EXPECT_GT(heard.rawPeak, 1.0f) << "the voices alone would clip";
    EXPECT_LE(heard.peak, engine::MasterLimiter::kCeiling);
    EXPECT_GT(heard.peak, 0.5f) << "and the mix is still loud";
    EXPECT_EQ(Count(heard, "LossJingle"), 1);
    EXPECT_EQ(Count(heard, "WinJingle"), 0);
}

TEST(FightSoundTest, AWonLevelEndsOnTheWinJingle) {
    const Heard heard = Fight(4, "3");
    EXPECT_EQ(Count(heard, "WinJingle"), 1);
    EXPECT_EQ(Count(heard, "LossJingle"), 0);
    EXPECT_LE(heard.peak, engine::MasterLimiter::kCeiling);
}

}  // namespace
