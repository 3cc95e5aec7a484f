#pragma once
// The screens the level flow drives, as the flow sees them: the home screens (main menu, fade
// overlay, leaderboard) and the level-end panels. The UI implements them (MzUIManager and
// MzGameplayUIManager) and tells the flow where the running scene's are, so the screens may show
// the flow's state while the flow never includes the UI.

class MzHomeScreens {
  public:
    virtual void EnableMainMenu(bool state) = 0;
    virtual void EnableLeaderboard(bool state) = 0;
    virtual void FadeIn(bool fadeImmediately) = 0;
    virtual void FadeOut(bool fadeImmediately) = 0;

    // The running scene's home screens; null when the scene has none.
    static MzHomeScreens* Find() { return finder ? finder() : nullptr; }
    // Set by the UI (ui/ui_manager.cpp) when it is part of the program.
    static inline MzHomeScreens* (*finder)() = nullptr;

  protected:
    ~MzHomeScreens() = default;
};

class MzLevelEndScreens {
  public:
    virtual void EnableLevelComplete(bool state) = 0;
    virtual void EnableLevelFailed(bool state) = 0;
    virtual void EnableLevelDraw(bool state) = 0;

    // The running scene's level-end panels; null when the scene has none.
    static MzLevelEndScreens* Find() { return finder ? finder() : nullptr; }
    // Set by the UI (ui/gameplay_ui_manager.cpp) when it is part of the program.
    static inline MzLevelEndScreens* (*finder)() = nullptr;

  protected:
    ~MzLevelEndScreens() = default;
};
