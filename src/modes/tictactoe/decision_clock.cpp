#include "modes/tictactoe/decision_clock.h"

#include <algorithm>

#include "flow/pause_manager.h"

void TicTacToeDecisionClock::Start(float seconds) {
    _running = true;
    _duration = std::max(0.0f, seconds);
    _deadline = MzPauseManager::UnpausedTime() + _duration;
}

void TicTacToeDecisionClock::Stop() {
    _running = false;
}

float TicTacToeDecisionClock::Remaining() {
    if (!_running) return 0;
    const double left = _deadline - MzPauseManager::UnpausedTime();
    // Frame times summed up to the deadline land on it up to rounding: that is the deadline.
    return left > 1e-6 ? static_cast<float>(left) : 0.0f;
}
