#include "ui/splash.h"

#include "flow/game_manager.h"
#include "platform/core/trace.h"
#include "ui/fade_panel.h"
#include "util/utilities.h"

void MzSplash::OnStart() {
    StartRoutine(SplashRoutine());
}

engine::Routine MzSplash::SplashRoutine() {
    co_await *MzUtilities::GetWaitForSeconds(delayBeforeNextScene);
    if (engine::Trace::Enabled())
        engine::Trace::Write("Splash", {{"step", "Cover"}, {"fade", static_cast<bool>(fadePanel)}});
    if (fadePanel) fadePanel->FadeIn(false);
    co_await *MzUtilities::GetWaitForSeconds(delayBeforeSceneSwitch);
    if (engine::Trace::Enabled()) engine::Trace::Write("Splash", {{"step", "LoadLevel"}});
    MzGameManager::Instance()->LoadLevel();
}
