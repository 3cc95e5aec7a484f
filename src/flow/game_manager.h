#pragma once
// The one manager that lives for the whole run: the player's progress in the persistent store
// (which level scene to play, the level number shown, points, won levels), scene loading (straight
// or through the loading screen), haptics, the privacy-policy page and the leaderboard settings.
//
// Progress is never cached: every read and write goes to the store, so a second process (the
// progress subcommand) and a crash at any moment see the same values.

#include <cstdint>
#include <memory>
#include <string>

#include "framework/events.h"
#include "framework/persistent_singleton.h"
#include "platform/core/routine.h"
#include "platform/core/scene.h"
#include "platform/device/haptics.h"

class MzGameManager : public MzPersistentSingleton<MzGameManager>,
                      public Mazlo::Tools::Events::IMzEventListener<MzUIButtonEvent> {
  public:
    // Number of the last level scene.
    int maxLevels = 1;
    // Lowest level scene drawn once the player has gone past maxLevels.
    int minLevelAfterMaxLevels = 4;
    std::string privacyPolicyURL = "https://mazlo.games/mzfootball/privacy-policy";
    // Whether the game uses the online leaderboard.
    bool HasLeaderboard = false;
    // The leaderboard service's public key for this game.
    std::string publicLeaderboardKey;

    // Copy of publicLeaderboardKey, made when a manager with HasLeaderboard is created.
    static inline std::string PublicLeaderboardKey;

    int MaxLevels() const { return maxLevels; }

    // Store-backed progress; absent keys read as 1, 1, 0 and 0.
    static int CurrentLevel();
    static void SetCurrentLevel(int level);
    static int LevelNumber();
    static void SetLevelNumber(int number);
    // Never below zero: a stored negative value reads as 0 (an error line; the store is mended).
    static int Points();
    // Stores the points (a negative amount as 0, with an error line), then publishes MzPointsEvent
    // with the value read back from the store.
    static void SetPoints(int points);
    static int WinCount();
    static void SetWinCount(int count);

    // "Level " followed by CurrentLevel.
    static std::string GetCurrentLevel();
    // Loads the current level scene; past the last level, a random earlier one (ReplayLevel).
    void LoadLevel();
    // Reloads the active scene.
    void RestartLevel();
    static void Restart();
    // Starts the scene-loading routine; dropped while a previous one still runs.
    void LoadScene(std::string sceneToLoad, bool loadFromLoadingScene, bool asyncLoading,
                   bool asyncScene);
    bool SceneRoutineRunning() const { return _sceneRoutineRunning; }

    // The level scene that replaces a CurrentLevel past maxLevels: uniform in
    // [minLevelAfterMaxLevels, maxLevels). The range is first clamped into 1..maxLevels; when it is
    // then empty (the defaults 4 and 1, or an inverted pair) the last level, maxLevels, is
    // replayed, so the draw never crashes and never names a level scene that does not exist.
    int ReplayLevel() const;

    static void PlayHaptics(engine::HapticPreset hapticType);

    void OnMzEvent(MzUIButtonEvent e) override;

  protected:
    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::Routine LoadSceneRoutine(std::string sceneToLoad, bool loadFromLoadingScene,
                                     bool asyncLoading, bool asyncScene);

    bool _sceneRoutineRunning = false;
};
