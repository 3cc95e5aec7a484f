#include "content/level_shell.h"

#include <memory>

#include "content/card_fit.h"
#include "content/cover_content.h"
#include "content/effects/points_count_up.h"
#include "content/effects/points_flight.h"
#include "content/interactable_when.h"
#include "content/leaderboard_panel.h"
#include "content/modal_card.h"
#include "content/pause_panel.h"
#include "content/profile_panel.h"
#include "content/shown_in_play.h"
#include "content/sound_switch.h"
#include "content/ui_kit.h"
#include "flow/game_manager.h"
#include "flow/global_time_manager.h"
#include "flow/home_button.h"
#include "flow/leaderboard_button.h"
#include "flow/level_manager.h"
#include "flow/next_button.h"
#include "flow/play_button.h"
#include "flow/privacy_policy_button.h"
#include "flow/restart_button.h"
#include "flow/sound_manager.h"
#include "platform/audio/audio.h"
#include "platform/audio/clip_synth.h"
#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/render/directional_light.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/sprites.h"
#include "platform/ui/text.h"
#include "social/leaderboard.h"
#include "social/user_data.h"
#include "ui/do_scale.h"
#include "ui/fade_panel.h"
#include "ui/gameplay_ui_manager.h"
#include "ui/level_complete_panel.h"
#include "ui/level_failed_panel.h"
#include "ui/level_info.h"
#include "ui/main_menu.h"
#include "ui/points.h"
#include "ui/points_on_level_completion.h"
#include "ui/ui_manager.h"
#include "util/utilities.h"

namespace content {

namespace P = ui::Palette;

// LoadLevel takes no argument, so both counters are advanced before it is called. The saturating
// addition keeps them from overflowing at the top of their range.
void GoToNextLevel() {
    MzGameManager::SetCurrentLevel(MzUtilities::SaturatingAdd(MzGameManager::CurrentLevel(), 1));
    MzGameManager::SetLevelNumber(MzUtilities::SaturatingAdd(MzGameManager::LevelNumber(), 1));
    MzGameManager::Instance()->LoadLevel();
}

void GoHomeToNextLevel() {
    // A won level is behind the player whichever way he leaves it; the next one waits for Play.
    MzLevelManager::ResetHomeScreenShown();
    GoToNextLevel();
}

void ReplayLevel() {
    MzGameManager::Restart();
}

// Differs from ReplayLevel only by the reset, which has to come before the restart that loads the
// scene again.
void GoHome() {
    // Back to the home screen: the next load waits for Play again.
    MzLevelManager::ResetHomeScreenShown();
    MzGameManager::Restart();
}

namespace {

constexpr glm::vec2 kCardSize{880, 1100};
constexpr float kCoveredLoadDelay = 0.25f;
constexpr glm::vec2 kWideButton{600, 170};
constexpr glm::vec2 kSmallButton{300, 130};

void BuildWorld(engine::Scene& scene, const LevelShellOptions& options, LevelShell& shell) {
    if (options.buildCamera) {
        auto& go = scene.CreateObject("Main Camera");
        go.Tag = "MainCamera";
        go.GetTransform().SetPosition({0, 5.2f, -12.5f});
        go.GetTransform().LookAt({0, 1.6f, 2.5f});
        shell.camera = &go.AddComponent<engine::Camera>();
        shell.camera->backgroundColor = {0.42f, 0.75f, 0.98f, 1};
    }
    if (options.buildLight) {
        auto& go = scene.CreateObject("Directional Light");
        go.GetTransform().SetEulerAngles({50, -30, 0});
        shell.light = &go.AddComponent<engine::DirectionalLight>();
    }
    shell.world = &scene.CreateObject("World");
    shell.timeManager =
        &scene.CreateObject("GlobalTimeManager").AddComponent<MzGlobalTimeManager>();

    auto& levelObject = scene.CreateObject("LevelManager");
    shell.levelManager = options.addLevelManager ? &options.addLevelManager(levelObject)
                                                 : &levelObject.AddComponent<MzLevelManager>();
    shell.levelManager->nonRepeatableHomeScreen = options.nonRepeatableHomeScreen;
    // The screen stays covered only while the scene settles: a level change shows no long blank.
    shell.levelManager->levelLoadDelay = kCoveredLoadDelay;
}

void BuildHud(engine::GameObject& canvas, LevelShell& shell) {
    auto& hud = ui::Stretched(canvas, "HUD").GetGameObject();
    shell.hud = &hud;

    auto& pointsPill = ui::Rect(hud, "Points", {0, 1}, {205, -110}, {330, 112}).GetGameObject();
    ui::Pill(pointsPill, {0.02f, 0.06f, 0.2f, 0.35f}, 112).raycastTarget = false;
    auto& coin = ui::Rect(pointsPill, "Coin", {0, 0.5f}, {58, 0}, {96, 96}).GetGameObject();
    ui::Icon(coin, engine::Sprites::Coin());
    ui::LabelStyle pointsStyle;
    pointsStyle.size = 64;
    pointsStyle.shadow = {0, -4};
    auto& pointsLabel =
        ui::Rect(pointsPill, "Value", {0.5f, 0.5f}, {50, 0}, {220, 100}).GetGameObject();
    engine::Text& pointsText = ui::Label(pointsLabel, "0", pointsStyle);
    shell.points = &pointsLabel.AddComponent<MzPoints>();
    shell.points->text = &pointsText;
    shell.pointsCountUp = &pointsLabel.AddComponent<PointsCountUp>();
    shell.pointsCountUp->points = shell.points;

    // The reward of a won level flies into the coin; its text rides above the pills.
    auto& flights = ui::Stretched(hud, "Points Flights").GetGameObject();
    shell.pointsFlight = &flights.AddComponent<PointsFlightLauncher>();
    shell.pointsFlight->parent = &flights.GetTransform();
    shell.pointsFlight->hitTextTemplate =
        [coin = engine::Ref<engine::Transform>(&coin.GetTransform()),
         counter = engine::Ref<PointsCountUp>(shell.pointsCountUp)](engine::GameObject& root) {
            root.UseTransform<engine::RectTransform>().SetSizeDelta({420, 150});
            // On a dark pill: the gold reads over the sky and the yellow tiles alike.
            auto& plate = ui::Rect(root, "Plate", {0.5f, 0.5f}, {0, 0}, {300, 140}).GetGameObject();
            ui::Pill(plate, {0.03f, 0.06f, 0.18f, 0.88f}, 140).raycastTarget = false;
            ui::LabelStyle style;
            style.size = 110;
            style.color = P::Gold;
            style.shadow = {0, 0};
            engine::Text& label = ui::Label(root, "+10", style);
            auto& flight = root.AddComponent<PointsFlight>();
            flight.text = &label;
            flight.destination = coin;
            flight.counter = counter;
            flight.landClip = engine::ClipSynth::Coin();
        };

    auto& levelPill = ui::Rect(hud, "Level", {1, 1}, {-215, -110}, {350, 112}).GetGameObject();
    ui::Pill(levelPill, {0.02f, 0.06f, 0.2f, 0.35f}, 112).raycastTarget = false;
    ui::LabelStyle levelStyle;
    levelStyle.size = 60;
    levelStyle.shadow = {0, -4};
    engine::Text& levelText =
        ui::Label(ui::Stretched(levelPill, "Value", 14).GetGameObject(), "LEVEL", levelStyle);
    shell.levelInfo = &levelPill.AddComponent<MzLevelInfo>();
    shell.levelInfo->levelTxt = &levelText;
    shell.levelInfo->prefix = "LEVEL ";
}

// The button itself gets an empty caption, and the text goes under it as a separate child of
// `parent`. The button reaches down to -86 and the caption spans -100 to -160, so they stay 14
// apart before the button's depth is counted. Hiding the button therefore does not hide its
// caption.
engine::GameObject& RoundMenuButton(engine::GameObject& parent, const std::string& name, float x,
                                    const glm::vec4& color, const std::string& caption) {
    ui::ButtonStyle style;
    style.color = color;
    style.round = true;
    style.depth = 12;
    engine::GameObject& button =
        ui::ButtonObject(parent, name, {0.5f, 0.13f}, {x, 0}, {172, 172}, "", style);
    ui::LabelStyle captionStyle;
    captionStyle.size = 38;
    captionStyle.shadow = {0, -3};
    ui::Label(parent, name + "Caption", {0.5f, 0.13f}, {x, -130}, {240, 60}, caption, captionStyle);
    return button;
}

// Needs a button with a child named "Face", such as RoundMenuButton returns. The icon hangs from
// that face and not from the button's root.
engine::Image& ButtonIcon(engine::GameObject& button, const engine::TexturePtr& sprite,
                          float size = 96) {
    engine::GameObject& face = *button.FindChild("Face");
    return ui::Icon(ui::Rect(face, "Icon", {0.5f, 0.5f}, {0, 0}, {size, size}).GetGameObject(),
                    sprite);
}

void BuildMainMenu(engine::GameObject& canvas, const LevelShellOptions& options,
                   LevelShell& shell) {
    auto& menuObject = ui::Stretched(canvas, "MainMenu").GetGameObject();
    shell.mainMenu = &menuObject.AddComponent<MzMainMenu>();
    // The home screen stands on its own backdrop: the level behind it shows only once play begins.
    ui::Gradient(menuObject, "Backdrop", {0.16f, 0.46f, 0.95f, 1}, {0.05f, 0.13f, 0.38f, 1})
        .raycastTarget = false;
    // Anchored to the bottom edge: 660 tall and centred 330 above it, the strip covers 0 to 660.
    auto& turf = ui::Rect(menuObject, "Turf", {0.5f, 0.0f}, {0, 330}, {1080, 660}).GetGameObject();
    auto& turfImage = turf.AddComponent<engine::Image>();
    turfImage.sprite = ui::VerticalGradient({0.2f, 0.75f, 0.35f, 0}, {0.15f, 0.62f, 0.28f, 0.55f});
    turfImage.raycastTarget = false;

    ui::Icon(ui::Rect(menuObject, "Ball", {0.5f, 0.8f}, {0, 0}, {250, 250}).GetGameObject(),
             ui::FootballIcon());
    ui::LabelStyle mzStyle;
    mzStyle.size = 250;
    mzStyle.color = P::Gold;
    mzStyle.shadow = {0, -14};
    ui::Label(menuObject, "TitleTop", {0.5f, 0.665f}, {0, 0}, {1000, 260}, "MZ", mzStyle);
    ui::LabelStyle footballStyle;
    footballStyle.size = 150;
    footballStyle.shadow = {0, -10};
    // "MZ" has a line of its own above, so it is cut from the front here: "MZ Football" leaves
    // "Football". A title without that exact start, space included, is shown whole.
    const std::string title =
        options.title.rfind("MZ ", 0) == 0 ? options.title.substr(3) : options.title;
    ui::Label(menuObject, "Title", {0.5f, 0.585f}, {0, 0}, {1000, 170}, title, footballStyle);
    ui::LabelStyle taglineStyle;
    taglineStyle.size = 52;
    taglineStyle.bold = false;
    taglineStyle.shadow = {0, -4};
    ui::Label(menuObject, "Tagline", {0.5f, 0.53f}, {0, 0}, {960, 80}, options.tagline,
              taglineStyle);

    ui::ButtonStyle playStyle;
    playStyle.color = P::Green;
    playStyle.captionSize = 118;
    playStyle.depth = 22;
    ui::AddButton<MzPlayButton>(menuObject, "PlayButton", {0.5f, 0.36f}, {0, 0}, {620, 230}, "PLAY",
                                playStyle);

    engine::GameObject& ranking =
        RoundMenuButton(menuObject, "LeaderboardButton", -345, P::Purple, "RANKING");
    ButtonIcon(ranking, engine::Sprites::RankMedal(1), 104);
    ranking.AddComponent<MzLeaderboardButton>().activationType =
        MzConstants::Enums::ActivationType::Enable;
    // Grey until the game has a leaderboard and a panel to show it in.
    ranking.AddComponent<InteractableWhen>().condition = [] {
        // Asked when the button starts, not while the menu is built: the scene's MzUIManager is
        // added at the end of BuildLevelShell, and its leaderBoard is set after that. With no
        // manager the answer is no.
        MzUIManager* ui = MzUIManager::Instance();
        return ui && ui->leaderBoard && MzGameManager::Instance()->HasLeaderboard;
    };

    // The music and sound buttons differ only in these values; the channel tells the switch which
    // of the two it controls.
    for (auto [name, x, color, caption, channel] :
         {std::tuple{"MusicButton", -115.0f, P::Blue, "MUSIC", SoundSwitch::Channel::Music},
          std::tuple{"SoundButton", 115.0f, P::Orange, "SOUND", SoundSwitch::Channel::Effects}}) {
        engine::GameObject& button = RoundMenuButton(menuObject, name, x, color, caption);
        auto& toggle = button.AddComponent<SoundSwitch>();
        toggle.channel = channel;
        toggle.face = &ui::ButtonFace(button);
        toggle.icon = &ButtonIcon(button, engine::Sprites::SpeakerOn());
        // The same colour the button was built with, so a switch that is on looks like its
        // neighbours.
        toggle.onColor = color;
        toggle.offColor = P::Slate;
        button.GetComponent<engine::Button>()->onClick.Add(&toggle, &SoundSwitch::Toggle);
    }

    engine::GameObject& privacy =
        RoundMenuButton(menuObject, "PrivacyPolicyButton", 345, P::Slate, "PRIVACY");
    ui::LabelStyle infoStyle;
    infoStyle.size = 100;
    infoStyle.shadow = {0, -4};
    ui::Label(*privacy.FindChild("Face"), "Info", {0.5f, 0.5f}, {0, 0}, {120, 120}, "i", infoStyle);
    privacy.AddComponent<MzPrivacyPolicyButton>();
}

// The parts every end panel has: the modal card (its card scales out when the panel closes) and
// the message.
struct EndPanelParts {
    engine::GameObject* panel;
    engine::GameObject* card;
    MzDoScale* scale;
    engine::Text* message;
    CardFit* fit;
};

// Plays a level's outcome jingle as its end panel opens.
void JingleOnEnable(MzUIPanel& panel, const engine::AudioClipPtr& jingle) {
    if (!jingle) return;
    panel.onPanelEnable.Add(&panel, "jingle", [jingle] {
        MzSoundManager* sound = MzSoundManager::Instance();
        if (!sound) return;
        sound->PlayFx(jingle,
                      engine::Engine::Current().GetSystem<engine::Audio>().ListenerPosition());
    });
}

template <class Panel>
EndPanelParts EndPanel(engine::GameObject& canvas, const std::string& name,
                       const std::string& title, const glm::vec4& ribbon,
                       const std::string& message, const engine::AudioClipPtr& jingle,
                       const std::function<Panel&(engine::GameObject&)>& add = {}) {
    ModalCardStyle cardStyle;
    cardStyle.cardSize = kCardSize;
    cardStyle.ribbonColor = ribbon;
    const ModalCard modal = BuildModalCard(canvas, name, title, cardStyle);
    auto& panel = *modal.panel;
    auto& card = *modal.card;
    auto& scale = *modal.scale;

    ui::LabelStyle messageStyle;
    messageStyle.size = 58;
    messageStyle.color = P::Ink;
    messageStyle.shadow = {0, 0};
    engine::Text& messageText =
        ui::Label(card, "Message", {0.5f, 0.5f}, {0, 40}, {780, 90}, message, messageStyle);

    Panel& component = add ? add(panel) : panel.AddComponent<Panel>();
    ScaleInOnEnable(component, scale);
    JingleOnEnable(component, jingle);
    panel.SetActive(false);
    return {&panel, &card, &scale, &messageText, modal.fit};
}

void Emblem(engine::GameObject& card, const glm::vec4& color, const std::string& mark) {
    auto& emblem = ui::Rect(card, "Emblem", {0.5f, 0.5f}, {0, 275}, {230, 230}).GetGameObject();
    auto& disc = emblem.AddComponent<engine::Image>();
    disc.sprite = engine::Sprites::Circle();
    disc.color = color;
    ui::LabelStyle markStyle;
    markStyle.size = 190;
    ui::Label(ui::Stretched(emblem, "Mark").GetGameObject(), mark, markStyle);
}

// Remembers which button of an end panel was pressed and carries it out once the panel has
// closed (its scale-out over, the screen covered by then).
class EndChoice {
  public:
    // A mode whose panels load levels themselves leaves the buttons to them.
    explicit EndChoice(bool active) : _active(active) {}
    // Only records the action; a later press before the panel closes replaces it. The callback
    // copies the shared pointer, so the slot lives on after the EndChoice, a local of the building
    // code, is gone. The button must already carry an engine::Button.
    void Wire(engine::GameObject& button, void (*action)()) {
        if (!_active) return;
        button.GetComponent<engine::Button>()->onClick.Add(
            &button, "choose", [pending = _pending, action] { *pending = action; });
    }
    // Must be given the panel that holds the wired buttons, since its disable event is what
    // carries out the recorded choice.
    void RunOnClose(MzUIPanel& panel) {
        if (!_active) return;
        panel.onPanelDisable.Add(&panel, "load level", [pending = _pending] {
            // The action is taken out and the slot cleared before it runs, so a later close of the
            // same panel cannot repeat the load. A panel closed without a press finds null and
            // loads nothing.
            void (*action)() = *pending;
            *pending = nullptr;
            if (action) action();
        });
    }

  private:
    bool _active;
    // One slot shared by the buttons and the close callback, null until a press.
    std::shared_ptr<void (*)()> _pending = std::make_shared<void (*)()>(nullptr);
};

ui::ButtonStyle EndButtonStyle(const glm::vec4& color, float captionSize) {
    ui::ButtonStyle style;
    style.color = color;
    style.captionSize = captionSize;
    style.depth = 16;
    return style;
}

void BuildEndPanels(engine::GameObject& canvas, const LevelShellOptions& options,
                    LevelShell& shell) {
    {
        EndPanelParts parts = EndPanel<MzLevelCompletePanel>(
            canvas, "LevelCompletePanel", "LEVEL COMPLETE!", P::Green, "Great game!",
            engine::ClipSynth::WinJingle(), options.addCompletePanel);
        auto& card = *parts.card;
        auto& medal = ui::Rect(card, "Emblem", {0.5f, 0.5f}, {0, 250}, {280, 280}).GetGameObject();
        ui::Icon(medal, engine::Sprites::RankMedal(1));

        auto& reward = ui::Rect(card, "Reward", {0.5f, 0.5f}, {0, -75}, {380, 120}).GetGameObject();
        ui::Pill(reward, {1.0f, 0.8f, 0.2f, 0.28f}, 120);
        ui::Icon(ui::Rect(reward, "Coin", {0, 0.5f}, {70, 0}, {100, 100}).GetGameObject(),
                 engine::Sprites::Coin());
        ui::LabelStyle rewardStyle;
        rewardStyle.size = 76;
        rewardStyle.color = {0.85f, 0.5f, 0.05f, 1};
        rewardStyle.shadow = {0, 0};
        auto& rewardLabel =
            ui::Rect(reward, "Value", {0.5f, 0.5f}, {50, 0}, {240, 110}).GetGameObject();
        // The level's own reward from the first frame the panel shows.
        engine::Text& rewardText = ui::Label(
            rewardLabel, "+" + std::to_string(shell.levelManager->PointsOnLevelCompletion),
            rewardStyle);
        shell.reward = &rewardLabel.AddComponent<MzPointsOnLevelCompletion>();
        shell.reward->text = &rewardText;
        shell.reward->prefix.assign(1, '+');
        shell.reward->updatePointsOnStart = true;

        EndChoice choice(!options.panelsLoadLevels);
        choice.Wire(ui::AddButton<MzNextButton>(card, "NextButton", {0.5f, 0.5f}, {0, -265},
                                                kWideButton, "NEXT", EndButtonStyle(P::Green, 88))
                        .GetGameObject(),
                    &GoToNextLevel);
        choice.Wire(
            ui::AddButton<MzRestartButton>(card, "RestartButton", {0.5f, 0.5f}, {-165, -445},
                                           kSmallButton, "RESTART", EndButtonStyle(P::Orange, 52))
                .GetGameObject(),
            &GoToNextLevel);
        choice.Wire(ui::AddButton<MzHomeButton>(card, "HomeButton", {0.5f, 0.5f}, {165, -445},
                                                kSmallButton, "HOME", EndButtonStyle(P::Blue, 52))
                        .GetGameObject(),
                    &GoHomeToNextLevel);
        shell.levelCompletePanel = parts.panel->GetComponent<MzLevelCompletePanel>();
        choice.RunOnClose(*shell.levelCompletePanel);
    }

    struct FailedCard {
        MzLevelFailedPanel* panel;
        engine::Text* message;
        engine::Text* tip;
    };
    auto failedType = [&](const std::string& name, const std::string& title, const glm::vec4& color,
                          const std::string& mark, const std::string& message,
                          const std::string& tip,
                          const std::function<MzLevelFailedPanel&(engine::GameObject&)>& add,
                          bool loadsLevels, const engine::AudioClipPtr& jingle) {
        EndPanelParts parts =
            EndPanel<MzLevelFailedPanel>(canvas, name, title, color, message, jingle, add);
        Emblem(*parts.card, color, mark);
        parts.message->GetGameObject()
            .Parent()
            ->UseTransform<engine::RectTransform>()
            .SetAnchoredPosition({0, 100});
        // Where the complete card shows its reward: the level and what to try next.
        ui::LabelStyle levelStyle;
        levelStyle.size = 46;
        // Dark enough to read on the white card.
        levelStyle.color = ui::Darker(color, 0.35f);
        levelStyle.shadow = {0, 0};
        auto& levelLabel =
            ui::Rect(*parts.card, "Level", {0.5f, 0.5f}, {0, 22}, {700, 64}).GetGameObject();
        engine::Text& levelText = ui::Label(levelLabel, "LEVEL", levelStyle);
        auto& levelInfo = levelLabel.AddComponent<MzLevelInfo>();
        levelInfo.levelTxt = &levelText;
        levelInfo.prefix = "LEVEL ";
        // Two lines if it needs them, never under 20 pixels a line whatever the window.
        ui::LabelStyle tipStyle;
        tipStyle.size = 44;
        tipStyle.bold = false;
        tipStyle.color = P::Ink;
        tipStyle.shadow = {0, 0};
        engine::Text& tipText =
            ui::Label(*parts.card, "Tip", {0.5f, 0.5f}, {0, -86}, {800, 150}, tip, tipStyle);
        tipText.minFontSize = 40;
        parts.fit->KeepReadable(tipText);
        EndChoice choice(!loadsLevels);
        choice.Wire(
            ui::AddButton<MzRestartButton>(*parts.card, "RestartButton", {0.5f, 0.5f}, {0, -240},
                                           kWideButton, "RESTART", EndButtonStyle(P::Orange, 80))
                .GetGameObject(),
            &ReplayLevel);
        choice.Wire(ui::AddButton<MzHomeButton>(*parts.card, "HomeButton", {0.5f, 0.5f}, {0, -430},
                                                {400, 130}, "HOME", EndButtonStyle(P::Blue, 56))
                        .GetGameObject(),
                    &GoHome);
        auto* panel = parts.panel->GetComponent<MzLevelFailedPanel>();
        choice.RunOnClose(*panel);
        return FailedCard{panel, parts.message, &tipText};
    };
    const FailedCard failed = failedType(
        "LevelFailedPanel", "LEVEL FAILED", P::Red, "X", "So close! Try again.", options.failedTip,
        options.addFailedPanel, options.panelsLoadLevels, engine::ClipSynth::LossJingle());
    shell.levelFailedPanel = failed.panel;
    shell.failedMessage = failed.message;
    shell.failedTip = failed.tip;
    const FailedCard draw =
        failedType("LevelDrawPanel", "DRAW", P::Purple, "=", "Nobody wins this one.",
                   options.drawTip, {}, false, nullptr);
    shell.levelDrawPanel = draw.panel;
    shell.drawTip = draw.tip;
}

void BuildFade(engine::GameObject& canvas, LevelShell& shell) {
    auto& fadeObject = ui::Stretched(canvas, "FadePanel").GetGameObject();
    auto& image = fadeObject.AddComponent<engine::Image>();
    image.color = P::Night;
    shell.fadePanel = &fadeObject.AddComponent<MzFadePanel>();
    shell.fadePanel->image = &image;
    BuildCoverContent(fadeObject, image);
    // A level scene opens covered: its first frame is drawn before the level manager's start
    // covers it, and would show the home screen of a level that may go straight into play.
}

}  // namespace

LevelShell BuildLevelShell(engine::Scene& scene, const LevelEntry& level,
                           const LevelShellOptions& options) {
    LevelShell shell;
    shell.scene = &scene;
    shell.level = &level;
    BuildWorld(scene, options, shell);

    engine::GameObject& canvas = ui::Canvas(scene, "UI");
    shell.canvas = &canvas;
    shell.modeUi = &ui::Stretched(canvas, "ModeUI").GetGameObject();
    shell.modeUi->AddComponent<ShownInPlay>();
    BuildMainMenu(canvas, options, shell);
    // The points and level stay readable over the home screen's backdrop.
    BuildHud(canvas, shell);
    shell.leaderboardSlot = &ui::Stretched(canvas, "LeaderboardSlot").GetGameObject();
    shell.leaderboard = &BuildLeaderboardPanel(*shell.leaderboardSlot);
    shell.profilePanel = &BuildProfilePanel(canvas);
    BuildEndPanels(canvas, options, shell);
    auto& managers = scene.CreateObject("UIManagers");
    shell.pause = &BuildPausePanel(canvas, managers);
    BuildFade(canvas, shell);

    shell.uiManager = &managers.AddComponent<MzUIManager>();
    shell.uiManager->mainMenu = shell.mainMenu;
    shell.uiManager->fadePanel = shell.fadePanel;
    shell.uiManager->leaderBoard = shell.leaderboard;
    shell.gameplayUi = options.addGameplayUi ? &options.addGameplayUi(managers)
                                             : &managers.AddComponent<MzGameplayUIManager>();
    shell.gameplayUi->levelCompletePanel = shell.levelCompletePanel;
    shell.gameplayUi->levelFailedPanel = shell.levelFailedPanel;
    shell.gameplayUi->levelDrawPanel = shell.levelDrawPanel;
    return shell;
}

// Both hooks of the entry are optional; without them the level is the plain shell with default
// options.
void BuildLevelScene(engine::Scene& scene, const LevelEntry& level) {
    LevelShellOptions options;
    if (level.configureShell) level.configureShell(options);
    LevelShell shell = BuildLevelShell(scene, level, options);
    // The builder gets a reference to a local shell that ends with this function. Code that runs
    // later, during play, has to copy the pointers it needs.
    if (level.buildGameplay) level.buildGameplay(shell, level);
}

}  // namespace content
