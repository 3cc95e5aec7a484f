#pragma once
// The bot's part on the profile panel and the leaderboard. On the profile panel it does what a
// person does: taps the name field, types a name letter by letter (now and then a slip it takes
// back with Backspace), picks a gender and presses submit once it can. With a leaderboard, it now
// and then opens the ranking from the home screen, looks at it for a moment and closes it.

#include <cstdint>
#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "framework/gender.h"
#include "platform/core/input.h"
#include "platform/random/random.h"

namespace mz::app {

class AutoplaySocial {
  public:
    using Tap = std::function<void(glm::vec2 screen)>;

    explicit AutoplaySocial(engine::RandomStream& rng) : _rng(rng) {}

    // Acts when the profile panel or the leaderboard is up, or when it chose to open the
    // leaderboard from the home screen; true when it took the frame.
    bool Poll(engine::InputState& state, double now, const Tap& tap);

    int RankingOpenings() const { return _openings; }

  private:
    bool HandleProfile(engine::InputState& state, double now, const Tap& tap);
    bool HandleLeaderboard(double now, const Tap& tap);
    bool HandleHome(double now, const Tap& tap);
    float Uniform(float lo, float hi);

    engine::RandomStream& _rng;
    // The profile being entered.
    enum class Step { Idle, Focus, Type, Gender, Submit };
    Step _step = Step::Idle;
    double _at = -1;
    std::string _name;
    std::size_t _typed = 0;
    bool _slipped = false;
    bool _slipPending = false;
    Gender _gender = Gender::None;
    bool _keyHeld = false;
    glm::vec2 _lastCentre{-1};
    // The leaderboard.
    bool _homeSeen = false;
    bool _wantsRanking = false;
    double _rankingAt = -1;
    int _rankingTaps = 0;
    double _boardAt = -1;
    int _openings = 0;
};

}  // namespace mz::app
