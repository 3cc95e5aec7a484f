#include "flow/game_manager.h"

#include <algorithm>

#include "flow/constants.h"
#include "flow/privacy_policy_button.h"
#include "framework/register_event.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/trace.h"
#include "platform/device/open_url.h"
#include "platform/random/random.h"
#include "platform/store/persistent_store.h"
#include "util/utilities.h"

using namespace Mazlo::Tools::Events;
namespace Prefs = MzConstants::MzData::MzPrefs;

namespace {

constexpr int kTargetFrameRate = 300;
// The engine reports this progress when a held-back load is ready to switch.
constexpr float kReadyProgress = 0.9f;
// The bar counts as full from here; the loop stops and the switch is released.
constexpr float kFullProgress = 0.99f;
// Share of the remaining gap the bar closes per second, applied frame by frame. At 60 frames per
// second each frame closes 3 / 60 = 5% of it, so a finished load still takes about 90 frames, or
// 1.5 seconds, to reach kFullProgress.
constexpr float kBarSpeed = 3.0f;
constexpr float kSyncLoadPause = 0.5f;

}  // namespace

int MzGameManager::CurrentLevel() {
    return engine::PersistentStore::Get().GetInt(Prefs::Level, 1);
}
void MzGameManager::SetCurrentLevel(int level) {
    engine::PersistentStore::Get().SetInt(Prefs::Level, level);
}
int MzGameManager::LevelNumber() {
    return engine::PersistentStore::Get().GetInt(Prefs::LevelNumber, 1);
}
void MzGameManager::SetLevelNumber(int number) {
    engine::PersistentStore::Get().SetInt(Prefs::LevelNumber, number);
}
int MzGameManager::Points() {
    engine::Store& store = engine::PersistentStore::Get();
    const int points = store.GetInt(Prefs::Points, 0);
    if (points >= 0) return points;
    // An older game or an edited store: a debt the player never saw. It reads as zero, once.
    engine::Log::Error("The stored points {} are below zero; the player has 0 points", points);
    store.SetInt(Prefs::Points, 0);
    return 0;
}
void MzGameManager::SetPoints(int points) {
    if (points < 0) {
        engine::Log::Error("Points cannot go below zero ({} asked); the player has 0 points",
                           points);
        points = 0;
    }
    engine::PersistentStore::Get().SetInt(Prefs::Points, points);
    MzPointsEvent::UpdatePoints(Points());
}
int MzGameManager::WinCount() {
    return engine::PersistentStore::Get().GetInt(Prefs::PlayerWinCount, 0);
}
void MzGameManager::SetWinCount(int count) {
    engine::PersistentStore::Get().SetInt(Prefs::PlayerWinCount, count);
}

std::string MzGameManager::GetCurrentLevel() {
    return std::string(MzConstants::Scenes::LevelPrefix) + std::to_string(CurrentLevel());
}

// Raising last to at least 1 keeps the bounds of std::clamp in order, which it requires. With
// maxLevels 10 and minLevelAfterMaxLevels 4 the draw is Range(4, 10), giving 4 to 9. With the
// defaults, low is clamped from 4 to 1 and level 1 is returned without a draw.
int MzGameManager::ReplayLevel() const {
    const int last = std::max(maxLevels, 1);
    const int low = std::clamp(minLevelAfterMaxLevels, 1, last);
    if (low >= last) return last;
    return engine::Random::Range(low, last);
}

void MzGameManager::LoadLevel() {
    const int stored = CurrentLevel();
    // The drawn level has to be stored, because GetCurrentLevel below reads the store again. It
    // also means the next call finds a level within range and does not draw anew.
    if (stored > maxLevels) SetCurrentLevel(ReplayLevel());
    if (!engine::SceneManager::Exists(GetCurrentLevel())) {
        // A damaged or edited store (level 0, a negative level, a gap in the scenes): going on
        // from the displayed level number, which advances with it, keeps the player's place.
        const int number = LevelNumber();
        // With maxLevels 10, a level number of 5 gives level 5, 14 gives a replay draw, and -2
        // gives level 1.
        int repaired = number > maxLevels ? ReplayLevel() : std::max(number, 1);
        const auto sceneOf = [](int level) {
            return std::string(MzConstants::Scenes::LevelPrefix) + std::to_string(level);
        };
        if (!engine::SceneManager::Exists(sceneOf(repaired))) repaired = 1;
        engine::Log::Error("The stored level {} names no level scene; playing level {} instead",
                           stored, repaired);
        SetCurrentLevel(repaired);
    }
    LoadScene(GetCurrentLevel(), false, false, true);
}

// Goes by the active scene's name and not by the stored level, so the same scene comes back even
// if the stored progress has already moved on.
void MzGameManager::RestartLevel() {
    LoadScene(engine::SceneManager::ActiveSceneName(), false, false, true);
}

void MzGameManager::Restart() {
    Instance()->RestartLevel();
}

// A request made while the flag is set is lost, not queued. The trace is written before the
// routine starts because the name is moved into the routine.
void MzGameManager::LoadScene(std::string sceneToLoad, bool loadFromLoadingScene, bool asyncLoading,
                              bool asyncScene) {
    if (_sceneRoutineRunning) return;
    if (engine::Trace::Enabled())
        engine::Trace::Write("LoadScene", {{"scene", sceneToLoad},
                                           {"loadFromLoadingScene", loadFromLoadingScene},
                                           {"asyncLoading", asyncLoading},
                                           {"asyncScene", asyncScene}});
    StartRoutine(
        LoadSceneRoutine(std::move(sceneToLoad), loadFromLoadingScene, asyncLoading, asyncScene));
}

// The name is taken by value so that the coroutine owns it across its waits; a reference could
// outlive the caller's string.
engine::Routine MzGameManager::LoadSceneRoutine(std::string sceneToLoad, bool loadFromLoadingScene,
                                                bool asyncLoading, bool asyncScene) {
    _sceneRoutineRunning = true;
    if (loadFromLoadingScene) {
        if (asyncLoading) {
            auto loading = engine::SceneManager::LoadSceneAsync(MzConstants::Scenes::Loading);
            while (!loading->IsDone()) co_await engine::WaitForFrame{};
        } else {
            engine::SceneManager::LoadScene(MzConstants::Scenes::Loading);
            co_await *MzUtilities::GetWaitForSeconds(kSyncLoadPause);
        }
    }
    if (asyncScene) {
        auto load = engine::SceneManager::LoadSceneAsync(sceneToLoad);
        // Holding the switch back gives the bar time to fill. Without the loading screen there is
        // no bar, and the hold is lifted again straight away.
        load->SetAllowSceneActivation(false);
        if (loadFromLoadingScene) {
            float slow = 0;
            while (!load->IsDone()) {
                // Rescales the engine's range so that ready means full: a reported 0.45 becomes
                // 0.5, and 0.9 becomes 1.
                const float p = std::clamp(load->Progress() / kReadyProgress, 0.0f, 1.0f);
                // The step is capped at the whole gap. A frame of 0.5 seconds would otherwise give
                // a factor of 1.5 and push the bar past its goal.
                slow += (p - slow) * std::clamp(engine::Time::DeltaTime() * kBarSpeed, 0.0f, 1.0f);
                MzLoadingEvent::UpdateProgress(slow);
                // Easing only creeps towards 1, so the loop ends at a threshold just below it.
                // Leaving before the wait releases the switch in the same frame.
                if (slow >= kFullProgress) break;
                co_await engine::WaitForFrame{};
            }
        }
        load->SetAllowSceneActivation(true);
    } else {
        engine::SceneManager::LoadScene(sceneToLoad);
        co_await *MzUtilities::GetWaitForSeconds(kSyncLoadPause);
    }
    // New requests are accepted from here. On the asynchronous path this comes directly after the
    // switch is allowed, without waiting for the load to report done.
    _sceneRoutineRunning = false;
}

// Initialize runs before every Play, so callers need no setup step of their own.
void MzGameManager::PlayHaptics(engine::HapticPreset hapticType) {
    auto& haptics = engine::Engine::Current().GetSystem<engine::Haptics>();
    haptics.Initialize();
    haptics.Play(hapticType);
}

void MzGameManager::OnMzEvent(MzUIButtonEvent e) {
    if (!e.ButtonType) return;
    if (dynamic_cast<MzPrivacyPolicyButton*>(e.ButtonType.Get())) engine::OpenUrl(privacyPolicyURL);
}

void MzGameManager::OnCreate() {
    MzPersistentSingleton::OnCreate();
    // Without HasLeaderboard the static copy keeps whatever it held before, which is empty if it
    // was never set.
    if (HasLeaderboard) PublicLeaderboardKey = publicLeaderboardKey;
}

void MzGameManager::OnStart() {
    engine::Time::SetTargetFrameRate(kTargetFrameRate);
    MzPersistentSingleton::OnStart();
}

void MzGameManager::OnEnable() {
    MzEventStartListening<MzUIButtonEvent>(this);
}

void MzGameManager::OnDisable() {
    MzEventStopListening<MzUIButtonEvent>(this);
}
