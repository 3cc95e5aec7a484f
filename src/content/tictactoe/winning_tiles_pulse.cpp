/*
 * Scales the three tiles of a finished line up and down after a win or a loss. The outcome only
 * arms the component; the update then waits for the line, captures its tiles once and animates
 * them from there.
 */
#include "content/tictactoe/winning_tiles_pulse.h"

#include <cmath>
#include <numbers>

#include "flow/level_manager.h"
#include "modes/tictactoe/line_manager.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace content {

void WinningTilesPulse::OnEnable() {
    MzLevelManager::onLevelComplete.Add(this, &WinningTilesPulse::Arm);
    MzLevelManager::onLevelFailed.Add(this, &WinningTilesPulse::Arm);
}

void WinningTilesPulse::OnDisable() {
    MzLevelManager::onLevelComplete.Remove(this, &WinningTilesPulse::Arm);
    MzLevelManager::onLevelFailed.Remove(this, &WinningTilesPulse::Arm);
}

void WinningTilesPulse::Arm() {
    _armed = true;
}

void WinningTilesPulse::OnUpdate() {
    if (!_armed) return;
    if (!_pulsing) {
        // The line manager hears of the outcome through its own lists; its line may come a frame
        // later than the outcome, and a time-out has none.
        const TicTacToeLineManager* l = line.Get();
        if (!l || l->LineSeq().size() != 3) return;
        for (std::size_t i = 0; i < 3; ++i) {
            engine::Transform* point = l->LineSeq()[i].Get();
            // The line runs through points that are children of the tiles, so the parent is what
            // gets scaled.
            engine::Transform* tile = point ? point->Parent() : nullptr;
            _tiles[i] = tile;
            // Each beat multiplies this resting size, not the current one, so growth never
            // accumulates.
            if (tile) _scales[i] = tile->LocalScale();
        }
        _pulsing = true;
        _t = 0;
    }
    _t += engine::Time::DeltaTime();
    // Starts at 0, so the tiles do not jump. At 1.6 beats per second the top comes after about
    // 0.31 s, where an amount of 0.09 gives 1.09 times the size.
    const float beat = 0.5f - 0.5f * std::cos(2 * std::numbers::pi_v<float> * beatsPerSecond * _t);
    for (std::size_t i = 0; i < 3; ++i)
        if (engine::Transform* tile = _tiles[i].Get())
            tile->SetLocalScale(_scales[i] * (1 + amount * beat));
}

}  // namespace content
