#include "flow/level_manager.h"

#include "flow/constants.h"
#include "flow/game_manager.h"
#include "flow/home_button.h"
#include "flow/leaderboard_button.h"
#include "flow/level_screens.h"
#include "flow/next_button.h"
#include "flow/play_button.h"
#include "flow/restart_button.h"
#include "framework/register_event.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "util/utilities.h"

using namespace Mazlo::Tools::Events;

namespace {

// A level scene needs both UI managers; without one the step is skipped with an error line
// instead of failing on a missing object.
MzHomeScreens* RequireUIManager(const char* step) {
    MzHomeScreens* ui = MzHomeScreens::Find();
    if (!ui)
        engine::Log::Error("MzLevelManager couldn't {} because the scene \"{}\" has no MzUIManager",
                           step, engine::SceneManager::ActiveSceneName());
    return ui;
}

MzLevelEndScreens* RequireGameplayUIManager(const char* panel) {
    MzLevelEndScreens* ui = MzLevelEndScreens::Find();
    if (!ui)
        engine::Log::Error(
            "MzLevelManager couldn't show the {} panel because the scene \"{}\" has no "
            "MzGameplayUIManager",
            panel, engine::SceneManager::ActiveSceneName());
    return ui;
}

}  // namespace

void MzLevelManager::OnCreate() {
    MzSingleton::OnCreate();
    LevelAttempt = 1;
}

void MzLevelManager::OnStart() {
    MzSingleton::OnStart();
    StartRoutine(LoadLevelRoutine(nullptr));
}

void MzLevelManager::OnEnable() {
    MzEventStartListening<MzUIButtonEvent>(this);
}

void MzLevelManager::OnDisable() {
    MzEventStopListening<MzUIButtonEvent>(this);
}

engine::Routine MzLevelManager::LoadLevelRoutine(std::function<void()> callback) {
    if (MzHomeScreens* ui = MzHomeScreens::Find()) ui->FadeIn(true);
    SetAndPublish(MzLevelState::Start);
    co_await *MzUtilities::GetWaitForSeconds(levelLoadDelay);
    SetAndPublish(MzLevelState::Load);
    if (MzHomeScreens* ui = MzHomeScreens::Find()) ui->FadeOut(false);
    if (callback) callback();
    if (nonRepeatableHomeScreen && _homeScreenShown) StartLevel();
}

void MzLevelManager::LoadLevel(std::function<void()> callback) {
    StartRoutine(LoadLevelRoutine(std::move(callback)));
}

void MzLevelManager::StartLevel() {
    if (MzHomeScreens* ui = MzHomeScreens::Find()) ui->EnableMainMenu(false);
    SetAndPublish(MzLevelState::Progress);
}

void MzLevelManager::SetLevelState(MzLevelState levelState) {
    SetAndPublish(levelState);
}

// The field is set before the event goes out, so a listener that reads LevelState already finds
// the new value.
void MzLevelManager::SetAndPublish(MzLevelState state) {
    LevelState = state;
    MzLevelStateEvent::Trigger(state);
}

// Any state but End is accepted, even Start or Load. If LevelFailed follows LevelComplete, it gets
// false here and neither starts a routine nor raises its delegate. Setting another state, as a new
// load sequence does, opens the gate again.
bool MzLevelManager::EndLevel() {
    if (LevelState == MzLevelState::End) return false;
    SetAndPublish(MzLevelState::End);
    return true;
}

// End is published first, then the routine is started, and the delegate is raised last, so its
// listeners find the level already ended.
void MzLevelManager::LevelComplete() {
    if (!EndLevel()) return;
    StartRoutine(LevelCompleteRoutine());
    onLevelComplete.Invoke();
}

void MzLevelManager::LevelFailed() {
    if (!EndLevel()) return;
    StartRoutine(LevelFailedRoutine());
    onLevelFailed.Invoke();
}

void MzLevelManager::LevelDraw() {
    if (!EndLevel()) return;
    StartRoutine(LevelDrawRoutine());
    onLevelDraw.Invoke();
}

engine::Routine MzLevelManager::LevelCompleteRoutine() {
    co_await *MzUtilities::GetWaitForSeconds(levelCompleteDelay);
    MzGameManager::SetWinCount(MzUtilities::SaturatingAdd(MzGameManager::WinCount(), 1));
    MzGameManager::SetPoints(
        MzUtilities::SaturatingAdd(MzGameManager::Points(), PointsOnLevelCompletion));
    if (MzGameManager::Instance()->HasLeaderboard) {
        if (UploadLeaderboardEntry)
            UploadLeaderboardEntry(MzGameManager::WinCount());
        else
            engine::Log::Error(
                "The game has a leaderboard but no leaderboard client takes the won level");
    }
    if (auto* ui = RequireGameplayUIManager("level-complete")) ui->EnableLevelComplete(true);
}

engine::Routine MzLevelManager::LevelFailedRoutine() {
    co_await *MzUtilities::GetWaitForSeconds(levelFailedDelay);
    if (auto* ui = RequireGameplayUIManager("level-failed")) ui->EnableLevelFailed(true);
    // Counted after the panel is switched on, so during that call LevelAttempt is still the
    // attempt just played: 1 on the first failure, then 2. It is counted even if there is no panel
    // to show.
    AddLevelAttempt();
}

engine::Routine MzLevelManager::LevelDrawRoutine() {
    // Draws share the delay of failed levels; there is no separate setting.
    co_await *MzUtilities::GetWaitForSeconds(levelFailedDelay);
    if (auto* ui = RequireGameplayUIManager("draw")) ui->EnableLevelDraw(true);
    AddLevelAttempt();
}

// Each button type is matched with dynamic_cast, so subclasses count too, and the first match
// wins. For Next, Restart and Home this handler only covers the screen and does not load a scene
// itself.
void MzLevelManager::OnMzEvent(MzUIButtonEvent e) {
    MzUIButton* button = e.ButtonType.Get();
    if (!button) return;
    if (dynamic_cast<MzPlayButton*>(button)) {
        // Set only in scenes that use the option, and remembered in a static, so the next level
        // manager with the option starts its level without waiting for Play.
        if (nonRepeatableHomeScreen) _homeScreenShown = true;
        StartLevel();
    } else if (dynamic_cast<MzNextButton*>(button)) {
        if (auto* ui = RequireUIManager("cover the screen for the next level")) ui->FadeIn(false);
        // Outside the check above, so the count restarts even when there is no UI manager to cover
        // the screen.
        LevelAttempt = 1;
    } else if (dynamic_cast<MzRestartButton*>(button) || dynamic_cast<MzHomeButton*>(button)) {
        if (auto* ui = RequireUIManager("cover the screen")) ui->FadeIn(false);
    } else if (auto* leaderboard = dynamic_cast<MzLeaderboardButton*>(button)) {
        if (auto* ui = RequireUIManager("switch the leaderboard"))
            ui->EnableLeaderboard(leaderboard->ActivationType() ==
                                  MzConstants::Enums::ActivationType::Enable);
    }
}
