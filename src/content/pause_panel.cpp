#include "content/pause_panel.h"

#include <tuple>

#include "content/level_shell.h"
#include "content/sound_switch.h"
#include "content/ui_kit.h"
#include "flow/level_manager.h"
#include "flow/pause_manager.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/sprites.h"

namespace content {

namespace P = ui::Palette;

MzPauseManager& BuildPausePanel(engine::GameObject& canvas, engine::GameObject& managers) {
    auto& panel = ui::Stretched(canvas, "PausePanel").GetGameObject();
    ui::Backdrop(panel, "Dim", {0.01f, 0.03f, 0.1f, 0.7f});
    auto& card = ui::Rect(panel, "Card", {0.5f, 0.5f}, {0, 0}, {800, 900}).GetGameObject();
    ui::Card(card, P::White, 1.6f);
    ui::LabelStyle titleStyle;
    titleStyle.size = 110;
    titleStyle.color = P::Ink;
    titleStyle.shadow = {0, 0};
    ui::Label(card, "Title", {0.5f, 1}, {0, -120}, {700, 140}, "PAUSED", titleStyle);

    auto& manager = managers.AddComponent<MzPauseManager>();
    manager.panel = &panel;
    engine::Ref<MzPauseManager> pause(&manager);

    ui::ButtonStyle resumeStyle;
    resumeStyle.color = P::Green;
    resumeStyle.captionSize = 88;
    resumeStyle.depth = 16;
    auto& resume = ui::ButtonObject(card, "ResumeButton", {0.5f, 0.5f}, {0, 120}, {600, 170},
                                    "RESUME", resumeStyle);
    resume.GetComponent<engine::Button>()->onClick.Add(&resume, "resume", [pause] {
        if (pause) pause->Resume();
    });

    ui::ButtonStyle homeStyle;
    homeStyle.color = P::Blue;
    homeStyle.captionSize = 64;
    homeStyle.depth = 14;
    auto& home =
        ui::ButtonObject(card, "HomeButton", {0.5f, 0.5f}, {0, -80}, {460, 140}, "HOME", homeStyle);
    home.GetComponent<engine::Button>()->onClick.Add(&home, "home", [pause] {
        // Time runs again for the way home; the level waits on its home screen for Play.
        if (pause) pause->Resume();
        GoHome();
    });
    // At a level's end its own panel leads on (a won level must be booked and left forward).
    manager.onPaused.Add(
        &home, "home only in play",
        [button = engine::Ref<engine::Button>(home.GetComponent<engine::Button>())] {
            const MzLevelManager* level = MzLevelManager::Instance();
            if (button)
                button->SetInteractable(level && level->LevelState == MzLevelState::Progress);
        });

    for (auto [name, x, color, caption, channel] :
         {std::tuple{"MusicButton", -130.0f, P::Blue, "MUSIC", SoundSwitch::Channel::Music},
          std::tuple{"SoundButton", 130.0f, P::Orange, "SOUND", SoundSwitch::Channel::Effects}}) {
        ui::ButtonStyle style;
        style.color = color;
        style.round = true;
        style.depth = 12;
        engine::GameObject& button =
            ui::ButtonObject(card, name, {0.5f, 0.5f}, {x, -290}, {150, 150}, "", style);
        auto& toggle = button.AddComponent<SoundSwitch>();
        toggle.channel = channel;
        toggle.face = &ui::ButtonFace(button);
        toggle.icon =
            &ui::Icon(ui::Rect(*button.FindChild("Face"), "Icon", {0.5f, 0.5f}, {0, 0}, {84, 84})
                          .GetGameObject(),
                      engine::Sprites::SpeakerOn());
        toggle.onColor = color;
        toggle.offColor = P::Slate;
        button.GetComponent<engine::Button>()->onClick.Add(&toggle, &SoundSwitch::Toggle);
        ui::LabelStyle captionStyle;
        captionStyle.size = 36;
        captionStyle.color = P::Ink;
        captionStyle.shadow = {0, 0};
        ui::Label(card, std::string(name) + "Caption", {0.5f, 0.5f}, {x, -395}, {220, 50}, caption,
                  captionStyle);
    }
    panel.SetActive(false);
    return manager;
}

}  // namespace content
