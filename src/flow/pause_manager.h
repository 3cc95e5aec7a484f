#pragma once
// Pauses the level in play when the player goes away or asks for it: the window losing its focus
// or being minimised (and, on the web, the page being hidden: the platform's pause request), the
// Escape key and the phone's back key. While paused the game's time stands still (time scale 0:
// the level's routines, the ball, the fight), the decision clock of a tic-tac-toe turn stops (it
// reads UnpausedTime), and the pause panel covers the level; Resume puts everything back where
// it was. Escape or back on the open panel resumes. Only a level in play or at its end pauses: the
// home screen has nothing to lose (and its name field takes Escape for itself).
//
// Headless runs never see a pause request, so they are not affected.
//
// Scene wiring: one per level scene, `panel` the pause panel (hidden while not paused).

#include "framework/singleton.h"
#include "platform/core/delegate_list.h"
#include "platform/core/ref.h"

namespace engine {
class GameObject;
}

class MzPauseManager : public MzSingleton<MzPauseManager> {
  public:
    engine::Ref<engine::GameObject> panel;
    // Raised when a pause begins, with the panel shown.
    engine::DelegateList<> onPaused;

    static bool Paused() { return _paused; }
    // Real seconds of the run with the paused stretches left out: a clock that stops while the
    // game is paused.
    static double UnpausedTime();

    // Both do nothing when already in that state; Pause also nothing outside play and the end.
    void Pause();
    void Resume();

  protected:
    void OnUpdate() override;
    void OnDisable() override;

  private:
    static inline bool _paused = false;
    static inline double _pausedAt = 0;
    static inline double _pausedTotal = 0;
    float _scaleBefore = 1;
};
