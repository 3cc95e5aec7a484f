#include "ui/ui_manager.h"

#include "flow/game_manager.h"
#include "platform/core/log.h"
#include "platform/device/network.h"

namespace {
template <class Panel>
Panel* Require(const engine::Ref<Panel>& panel, const char* what) {
    if (!panel) engine::Log::Error("MzUIManager has no {} panel", what);
    return panel.Get();
}
// The level flow reaches the running scene's home screens through this.
[[maybe_unused]] const bool kFoundByTheFlow = (
    MzHomeScreens::finder = []() -> MzHomeScreens* { return MzUIManager::Instance(); }, true);

}  // namespace

void MzUIManager::EnableMainMenu(bool state) {
    auto* menu = Require(mainMenu, "main menu");
    if (!menu) return;
    if (state)
        menu->EnablePanel();
    else
        menu->DisablePanel();
}

void MzUIManager::EnableLeaderboard(bool state) {
    if (!leaderBoard || !MzGameManager::Instance()->HasLeaderboard ||
        !(LeaderboardReachable ? LeaderboardReachable() : engine::Network::Reachable()))
        return;
    if (state)
        leaderBoard->EnablePanel();
    else
        leaderBoard->DisablePanel();
}

void MzUIManager::FadeIn(bool fadeImmediately) {
    if (auto* fade = Require(fadePanel, "fade")) fade->FadeIn(fadeImmediately);
}

void MzUIManager::FadeOut(bool fadeImmediately) {
    if (auto* fade = Require(fadePanel, "fade")) fade->FadeOut(fadeImmediately);
}
