#include "content/tictactoe/slow_motion_countdown.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "flow/level_manager.h"
#include "flow/sound_manager.h"
#include "framework/register_event.h"
#include "modes/tictactoe/decision_clock.h"
#include "modes/tictactoe/match_manager.h"
#include "modes/tictactoe/player.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

using namespace Mazlo::Tools::Events;

namespace content {

void SlowMotionCountdown::OnStart() {
    // Slow motion may already have begun by now, and a running clock must keep its view.
    if (engine::GameObject* v = view.Get(); v && !_running) v->SetActive(false);
}

void SlowMotionCountdown::OnEnable() {
    MzEventStartListening<MzGlobalTimeManagerEvent>(this);
}

void SlowMotionCountdown::OnDisable() {
    MzEventStopListening<MzGlobalTimeManagerEvent>(this);
}

void SlowMotionCountdown::OnMzEvent(MzGlobalTimeManagerEvent e) {
    switch (e.Event) {
        case GlobalTimeEvents::DoSlowMotion: {
            const MzLevelManager* level = MzLevelManager::Instance();
            if (level && level->LevelState == MzLevelState::Progress &&
                TicTacToeMatchManager::IsPlayerTurn())
                Begin();
            return;
        }
        case GlobalTimeEvents::DoRealTime:
        case GlobalTimeEvents::StopTime:
            // Without this test, a return to real time outside the player's decision could report
            // a time-out.
            if (_running) End();
            return;
        case GlobalTimeEvents::DoFastMotion:
            return;
    }
}

void SlowMotionCountdown::Begin() {
    const TicTacToeMatchManager* match = TicTacToeMatchManager::Instance();
    _duration = TicTacToeDecisionClock::Running() ? TicTacToeDecisionClock::Duration()
                                                  : (match ? match->TimeToThink : 3.0f);
    _remaining =
        TicTacToeDecisionClock::Running() ? TicTacToeDecisionClock::Remaining() : _duration;
    _running = true;
    _timedOut = false;
    _shownSeconds = -1;
    if (engine::GameObject* v = view.Get()) v->SetActive(true);
    Show(static_cast<int>(std::ceil(_remaining)));
}

void SlowMotionCountdown::End() {
    _running = false;
    if (engine::GameObject* v = view.Get()) v->SetActive(false);
    // Slow motion ends either on the player's tap or because the time ran out.
    const TicTacToePlayer* p = player.Get();
    // With no player set, the end never counts as a time-out.
    _timedOut = p && !p->HasTarget;
    if (_timedOut) onTimeUp.Invoke();
}

void SlowMotionCountdown::OnUpdate() {
    if (!_running) return;
    // The decision clock's own reading: the ring is empty exactly when the time is up.
    _remaining = TicTacToeDecisionClock::Running()
                     ? TicTacToeDecisionClock::Remaining()
                     : std::max(0.0f, _remaining - engine::Time::UnscaledDeltaTime());
    if (engine::Image* f = fill.Get()) f->fillAmount = _duration > 0 ? _remaining / _duration : 0;
    Show(std::max(1, static_cast<int>(std::ceil(_remaining))));
}

void SlowMotionCountdown::Show(int wholeSeconds) {
    // Called each frame, but passes only when the whole second changes, which gives one tick per
    // number.
    if (wholeSeconds == _shownSeconds) return;
    _shownSeconds = wholeSeconds;
    if (engine::Text* t = seconds.Get()) t->SetText(std::to_string(wholeSeconds));
    if (engine::Image* f = fill.Get()) f->fillAmount = _duration > 0 ? _remaining / _duration : 0;
    if (tickClip) MzSoundManager::Instance()->PlayFx(tickClip, GetTransform().Position());
}

}  // namespace content
