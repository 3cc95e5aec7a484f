#include "content/splash_scene.h"

#include "analytics/ad_mediation_config.h"
#include "analytics/attribution_config.h"
#include "analytics/brenn_analytics.h"
#include "analytics/tovan_analytics.h"
#include "content/cover_content.h"
#include "content/level_mode_name.h"
#include "content/level_table.h"
#include "content/splash_progress.h"
#include "content/ui_kit.h"
#include "flow/game_manager.h"
#include "flow/log_handler.h"
#include "flow/sound_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/clip_synth.h"
#include "platform/core/camera.h"
#include "platform/core/scene.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "social/leaderboard_client.h"
#include "ui/do_scale.h"
#include "ui/fade_panel.h"
#include "ui/splash.h"

namespace content {

namespace P = ui::Palette;

namespace {

void BuildPitchBand(engine::GameObject& canvas) {
    auto& pitch = engine::RectTransform::CreateChild(canvas, "Pitch");
    // The anchors span the full width and the lowest fifth of the canvas, so the band scales with
    // the screen and needs no size of its own.
    pitch.Set({0, 0}, {1, 0.2f}, {0.5f, 0}, {0, 0}, {0, 0});
    auto& grass = pitch.GetGameObject().AddComponent<engine::Image>();
    grass.color = P::Grass;
    grass.raycastTarget = false;
    // Mowing stripes and the halfway line.
    for (int i = 0; i < 6; i += 2) {
        // With i at 0, 2 and 4 the stripes cover the sixths 0 to 1/6, 2/6 to 3/6 and 4/6 to 5/6;
        // the plain grass shows between them.
        auto& stripe = engine::RectTransform::CreateChild(pitch.GetGameObject(), "Stripe");
        stripe.Set({i / 6.0f, 0}, {(i + 1) / 6.0f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        auto& image = stripe.GetGameObject().AddComponent<engine::Image>();
        image.color = {0.26f, 0.68f, 0.29f, 1};
    }
    auto& line = engine::RectTransform::CreateChild(pitch.GetGameObject(), "Line");
    // Pinned to the band's top edge with the pivot on top, so its 14 units of height hang down
    // inside the band.
    line.Set({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 14});
    line.GetGameObject().AddComponent<engine::Image>().color = {1, 1, 1, 0.9f};
}

}  // namespace

void BuildSplashScene(engine::Scene& scene) {
    auto& gameManager = scene.CreateObject("GameManager").AddComponent<MzGameManager>();
    gameManager.maxLevels = LastLevel();
    gameManager.minLevelAfterMaxLevels = ReplayFromLevel();
    // The leaderboard is on when the game's settings name a service and a board.
    const auto& board = LeaderboardClient::Current().Settings();
    gameManager.HasLeaderboard = board.Configured();
    gameManager.publicLeaderboardKey = board.publicKey;
    scene.CreateObject("LogHandler").AddComponent<MzLogHandler>();

    // The analytics adapters travel with the game manager for the whole run.
    auto& tovan = scene.CreateObject("TovanAnalytics").AddComponent<MzTovanAnalytics>();
    tovan.enableLogs = true;
    tovan.currentLevelMode = ActiveLevelModeName;
    scene.CreateObject("BrennAnalytics").AddComponent<MzBrennAnalytics>();
    scene.CreateObject("AttributionConfig").AddComponent<MzAttributionConfig>();
    scene.CreateObject("AdMediationConfig").AddComponent<MzAdMediationConfig>();

    auto& soundObject = scene.CreateObject("SoundManager");
    auto& music = soundObject.AddComponent<engine::AudioSource>();
    music.clip = engine::ClipSynth::MusicLoop();
    music.loop = true;
    music.volume = 0.6f;
    music.group = engine::AudioGroup::Music;
    soundObject.AddComponent<MzSoundManager>().bgMusic = &music;

    auto& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.Tag = "MainCamera";
    cameraObject.AddComponent<engine::Camera>().backgroundColor = P::SkyBottom;

    engine::GameObject& canvas = ui::Canvas(scene, "SplashCanvas");
    ui::Gradient(canvas, "Sky", P::SkyTop, P::SkyBottom);
    BuildPitchBand(canvas);

    auto& logo = ui::Rect(canvas, "Logo", {0.5f, 0.5f}, {0, 120}, {1000, 1000}).GetGameObject();
    auto& pop = logo.AddComponent<MzDoScale>();
    pop.easeIn = engine::Ease::BackOut;
    pop.scaleInDuration = 0.6f;
    ui::Icon(ui::Rect(logo, "Ball", {0.5f, 0.5f}, {0, 250}, {420, 420}).GetGameObject(),
             ui::FootballIcon());
    ui::LabelStyle mzStyle;
    mzStyle.size = 280;
    mzStyle.color = P::Gold;
    mzStyle.shadow = {0, -16};
    ui::Label(logo, "TitleTop", {0.5f, 0.5f}, {0, -120}, {1000, 290}, "MZ", mzStyle);
    ui::LabelStyle footballStyle;
    footballStyle.size = 160;
    footballStyle.shadow = {0, -10};
    ui::Label(logo, "Title", {0.5f, 0.5f}, {0, -300}, {1000, 180}, "FOOTBALL", footballStyle);

    ui::LabelStyle studioStyle;
    studioStyle.size = 46;
    studioStyle.color = {1, 1, 1, 0.9f};
    studioStyle.shadow = {0, -3};
    ui::Label(canvas, "Studio", {0.5f, 0.06f}, {0, 0}, {900, 70}, "MAZLO GAMES", studioStyle);

    // The loading bar: it fills while the splash stays up, until the level is asked for.
    constexpr glm::vec2 kBar{640, 44};
    auto& barObject = ui::Rect(canvas, "LoadingBar", {0.5f, 0.27f}, {0, 0}, kBar).GetGameObject();
    ui::Pill(barObject, {0.02f, 0.06f, 0.2f, 0.45f}, kBar.y);
    auto& bar = barObject.AddComponent<engine::Slider>();
    bar.SetInteractable(false);
    bar.transition = engine::SelectableTransition::None;
    auto& fillArea = ui::Stretched(barObject, "FillArea", 7);
    auto& fill = engine::RectTransform::CreateChild(fillArea.GetGameObject(), "Fill");
    fill.SetSizeDelta({0, 0});
    ui::Pill(fill.GetGameObject(), P::Gold, kBar.y - 14);
    bar.fillRect = &fill;

    auto& fadeObject = ui::Stretched(canvas, "FadePanel").GetGameObject();
    auto& fadeImage = fadeObject.AddComponent<engine::Image>();
    fadeImage.color = P::Night;
    auto& fade = fadeObject.AddComponent<MzFadePanel>();
    fade.image = &fadeImage;
    BuildCoverContent(fadeObject, fadeImage);
    fadeObject.SetActive(false);

    auto& splash = scene.CreateObject("Splash").AddComponent<MzSplash>();
    splash.fadePanel = &fade;
    auto& progress = barObject.AddComponent<SplashProgress>();
    progress.slider = &bar;
    progress.duration = splash.delayBeforeNextScene + splash.delayBeforeSceneSwitch;
}

}  // namespace content
