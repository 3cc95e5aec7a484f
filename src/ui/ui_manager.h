#pragma once
// The three fixed screens of a level scene: the main menu (home screen), the fade overlay and the
// leaderboard panel.

#include <functional>

#include "framework/singleton.h"
#include "platform/core/ref.h"
#include "ui/fade_panel.h"
#include "ui/main_menu.h"
#include "ui/ui_panel.h"

class MzUIManager : public MzSingleton<MzUIManager> {
  public:
    engine::Ref<MzMainMenu> mainMenu;
    engine::Ref<MzFadePanel> fadePanel;
    // The leaderboard panel lives with the leaderboard, above the UI; may be absent.
    engine::Ref<MzUIPanel> leaderBoard;

    virtual void EnableMainMenu(bool state);
    // Shows or hides the leaderboard only when there is one, the game uses it and the device is
    // online; otherwise nothing changes.
    virtual void EnableLeaderboard(bool state);
    // Whether the leaderboard's service can be reached; the game sets the leaderboard client's
    // rule here (the client lives above the UI). Unset: whether the device is online.
    static inline std::function<bool()> LeaderboardReachable;
    // Covers the screen (the overlay turns opaque).
    virtual void FadeIn(bool fadeImmediately);
    // Uncovers it (the overlay turns transparent and hides itself).
    virtual void FadeOut(bool fadeImmediately);
};
