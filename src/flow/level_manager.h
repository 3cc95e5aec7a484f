#pragma once
// Runs one level scene through Start, Load, Progress and End: covers the screen, waits behind it,
// fades the scene in on its home screen, starts on Play (or by itself once the home screen has been
// passed in this run, when the scene asks for that), and ends the level as complete, failed or draw
// when the mode says so. A short while after the end it books the win and opens the end panel.

#include <functional>

#include "framework/events.h"
#include "framework/singleton.h"
#include "platform/core/delegate_list.h"
#include "platform/core/routine.h"
#include "util/utilities.h"

class MzLevelManager : public MzSingleton<MzLevelManager>,
                       public Mazlo::Tools::Events::IMzEventListener<MzUIButtonEvent> {
  public:
    // Wait between a won level and the level-complete panel.
    float levelCompleteDelay = 2;
    // Wait before the level-failed panel, and before the draw panel.
    float levelFailedDelay = 2;
    // Time the level stays in Start behind the covered screen.
    float levelLoadDelay = 2;
    // Marks a tutorial level (the merge mode reads it).
    bool TutorialLevel = false;
    // Show the home screen only until the first Play of the run.
    bool nonRepeatableHomeScreen = false;
    MzLevelState LevelState = MzLevelState::Start;
    // Points added when a level is won.
    int PointsOnLevelCompletion = 10;

    // Raised at the moment a level ends with that outcome; shared by every level manager of the
    // run.
    static inline engine::DelegateList<> onLevelComplete;
    static inline engine::DelegateList<> onLevelFailed;
    static inline engine::DelegateList<> onLevelDraw;
    // Attempt counter of the current level: 1 on every level scene load and on Next, +1 after each
    // failed or drawn level's panel.
    static inline int LevelAttempt = 1;

    // The leaderboard's upload of the player's entry with a score. The leaderboard sits above the
    // game flow, so it hands its upload operation in here; a won level calls it when the game
    // manager says the game has a leaderboard.
    static inline std::function<void(int score)> UploadLeaderboardEntry;

    // Whether the home screen has been passed by Play in this run (with nonRepeatableHomeScreen).
    static bool HomeScreenShown() { return _homeScreenShown; }
    // Forgets that the home screen was passed, as a new run of the game does.
    static void ResetHomeScreenShown() { _homeScreenShown = false; }

    // Hides the main menu and goes to Progress.
    void StartLevel();
    // Sets and publishes the state, with no checks.
    void SetLevelState(MzLevelState levelState);
    // End the level; only the first outcome of a level counts.
    void LevelComplete();
    void LevelFailed();
    void LevelDraw();
    // Runs the load sequence again; the callback runs right after Load.
    void LoadLevel(std::function<void()> callback);
    void AddLevelAttempt() { LevelAttempt = MzUtilities::SaturatingAdd(LevelAttempt, 1); }
    void ResetLevelAttempts() { LevelAttempt = 1; }

    void OnMzEvent(MzUIButtonEvent e) override;

  protected:
    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    virtual engine::Routine LoadLevelRoutine(std::function<void()> callback);

  private:
    void SetAndPublish(MzLevelState state);
    // End of a level, common to the three outcomes; false when the level had already ended.
    bool EndLevel();
    engine::Routine LevelCompleteRoutine();
    engine::Routine LevelFailedRoutine();
    engine::Routine LevelDrawRoutine();

    static inline bool _homeScreenShown = false;
};
