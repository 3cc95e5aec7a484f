// The home screen of a level scene, pressed like a player does.

#include <gtest/gtest.h>

#include "content/level_shell.h"
#include "flow/game_manager.h"
#include "flow/level_manager.h"
#include "flow/sound_manager.h"
#include "flow/ui_tap.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/clip_synth.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/sprites.h"
#include "support/engine_fixture.h"
#include "support/returning_player.h"
#include "ui/fade_panel.h"
#include "ui/level_complete_panel.h"
#include "ui/level_failed_panel.h"
#include "ui/main_menu.h"

namespace {

class HomeScreenTest : public mztest::EngineTest {
  protected:
    void SetUp() override {
        MzLevelManager::ResetHomeScreenShown();
        mztest::StoreProfile();
        harness.LoadScene("Boot", [](engine::Scene& s) {
            auto& go = s.CreateObject("SoundManager");
            auto& music = go.AddComponent<engine::AudioSource>();
            music.clip = engine::ClipSynth::MusicLoop();
            music.group = engine::AudioGroup::Music;
            go.AddComponent<MzSoundManager>().bgMusic = &music;
            s.CreateObject("GameManager").AddComponent<MzGameManager>().privacyPolicyURL =
                "https://mazlo.games/privacy";
        });
        harness.Frames(1);
        harness.LoadScene("Level 1",
                          [this](engine::Scene& s) { shell = content::BuildLevelShell(s, entry); });
        harness.Seconds(2.7);
    }
    void TearDown() override { MzLevelManager::ResetHomeScreenShown(); }
    engine::GameObject& Find(const char* name) { return *harness.ActiveScene().Find(name); }
    engine::Image& Face(const char* button) {
        return *Find(button).FindChild("Face")->GetComponent<engine::Image>();
    }
    engine::Image& IconOf(const char* button) {
        return *Find(button).FindDescendant("Icon")->GetComponent<engine::Image>();
    }

    content::LevelEntry entry;
    content::LevelShell shell;
};

TEST_F(HomeScreenTest, MusicAndSoundSwitchesDriveTheSoundManagerAndShowTheirState) {
    MzSoundManager* sound = MzSoundManager::Instance();
    ASSERT_TRUE(sound->bgMusic->IsPlaying());
    const glm::vec4 musicOn = Face("MusicButton").color;

    mztest::TapObject(harness, Find("MusicButton"));
    EXPECT_FALSE(sound->MusicEnabled);
    EXPECT_FALSE(sound->bgMusic->IsPlaying());
    EXPECT_EQ(IconOf("MusicButton").sprite, engine::Sprites::SpeakerOff());
    EXPECT_NE(Face("MusicButton").color, musicOn);
    EXPECT_TRUE(sound->SoundFxEnabled) << "the other switch is left alone";

    mztest::TapObject(harness, Find("SoundButton"));
    EXPECT_FALSE(sound->SoundFxEnabled);
    EXPECT_EQ(IconOf("SoundButton").sprite, engine::Sprites::SpeakerOff());

    mztest::TapObject(harness, Find("MusicButton"));
    EXPECT_TRUE(sound->MusicEnabled);
    EXPECT_TRUE(sound->bgMusic->IsPlaying());
    EXPECT_EQ(Face("MusicButton").color, musicOn);

    // A new level scene shows the switches as they are: they belong to the run, not the scene.
    harness.LoadScene("Level 1",
                      [this](engine::Scene& s) { shell = content::BuildLevelShell(s, entry); });
    harness.Frames(1);
    EXPECT_EQ(IconOf("SoundButton").sprite, engine::Sprites::SpeakerOff());
    EXPECT_EQ(IconOf("MusicButton").sprite, engine::Sprites::SpeakerOn());
}

TEST_F(HomeScreenTest, PrivacyButtonOpensThePage) {
    harness.ClearLog();
    mztest::TapObject(harness, Find("PrivacyPolicyButton"));
    EXPECT_TRUE(harness.Log().Contains("https://mazlo.games/privacy"));
    EXPECT_EQ(shell.levelManager->LevelState, MzLevelState::Load) << "the level does not start";
}

TEST_F(HomeScreenTest, RankingIsGreyedOutWithoutALeaderboard) {
    auto* ranking = Find("LeaderboardButton").GetComponent<engine::Button>();
    EXPECT_FALSE(ranking->Interactable());
    EXPECT_TRUE(ranking->GetGameObject().ActiveSelf()) << "still on view";
    EXPECT_TRUE(Find("PlayButton").GetComponent<engine::Button>()->Interactable());
}

TEST_F(HomeScreenTest, ThePanelsOfThePlayingLevelAreClosedAndTheOverlayGone) {
    EXPECT_TRUE(shell.mainMenu->GetGameObject().ActiveInHierarchy());
    EXPECT_FALSE(shell.levelCompletePanel->GetGameObject().ActiveSelf());
    EXPECT_FALSE(shell.levelFailedPanel->GetGameObject().ActiveSelf());
    EXPECT_FALSE(shell.levelDrawPanel->GetGameObject().ActiveSelf());
    EXPECT_FALSE(shell.fadePanel->GetGameObject().ActiveSelf());
    EXPECT_TRUE(shell.hud->ActiveInHierarchy());
}

}  // namespace
