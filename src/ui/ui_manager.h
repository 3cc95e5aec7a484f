#pragma once
// The three fixed screens of a level scene: the main menu (home screen), the fade overlay and the
// leaderboard panel.

#include <functional>

#include "flow/level_screens.h"
#include "framework/singleton.h"
#include "platform/core/ref.h"
#include "ui/fade_panel.h"
#include "ui/main_menu.h"
#include "ui/ui_panel.h"

class MzUIManager : public MzSingleton<MzUIManager>, public MzHomeScreens {
  public:
    engine::Ref<MzMainMenu> mainMenu;
    engine::Ref<MzFadePanel> fadePanel;
    // The leaderboard panel lives with the leaderboard, above the UI; may be absent.
    engine::Ref<MzUIPanel> leaderBoard;

    void EnableMainMenu(bool state) override;
    // Shows or hides the leaderboard only when there is one, the game uses it and the device is
    // online; otherwise nothing changes.
    void EnableLeaderboard(bool state) override;
    // Whether the leaderboard's service can be reached; the game sets the leaderboard client's
    // rule here (the client lives above the UI). Unset: whether the device is online.
    static inline std::function<bool()> LeaderboardReachable;
    // Covers the screen (the overlay turns opaque).
    void FadeIn(bool fadeImmediately) override;
    // Uncovers it (the overlay turns transparent and hides itself).
    void FadeOut(bool fadeImmediately) override;
};
