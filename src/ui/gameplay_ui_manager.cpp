#include "ui/gameplay_ui_manager.h"

#include "platform/core/log.h"

namespace {
template <class Panel>
void ActivatePanel(const engine::Ref<Panel>& panel, bool state, const char* what) {
    if (!panel) {
        engine::Log::Error("MzGameplayUIManager has no {} panel", what);
        return;
    }
    panel->Activate(state);
}
// The level flow reaches the running scene's level-end panels through this.
[[maybe_unused]] const bool kFoundByTheFlow = (
    MzLevelEndScreens::finder = []() -> MzLevelEndScreens* {
        return MzGameplayUIManager::Instance();
    },
    true);

}  // namespace

void MzGameplayUIManager::EnableLevelComplete(bool state) {
    ActivatePanel(levelCompletePanel, state, "level-complete");
}

void MzGameplayUIManager::EnableLevelFailed(bool state) {
    ActivatePanel(levelFailedPanel, state, "level-failed");
}

void MzGameplayUIManager::EnableLevelDraw(bool state) {
    ActivatePanel(levelDrawPanel, state, "draw");
}
