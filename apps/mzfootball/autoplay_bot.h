#pragma once
// The bot behind --autoplay. It plays as a person does: it looks at what is on screen (buttons,
// tiles, the ball at its feet, the units on the board) and taps and drags at screen positions
// through the input queue, with a human reaction time. In tic-tac-toe it mixes good and random
// moves and now and then hesitates past the time limit; in a merge level it buys units while it
// can pay and has room, drags equal units onto each other (press, glide over a few frames, hold
// over the target tile, release) and then starts the fight, though now and then it fights before
// merging everything. So wins, losses, draws and time-outs all happen over a few levels. While the
// game is paused the bot waits, as a person reading the pause panel would.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "mzfootball/autoplay_social.h"
#include "platform/core/input.h"
#include "platform/random/random.h"

namespace mz::app {

class AutoplayBot : public engine::InputSource {
  public:
    // `levels` > 0: ask the engine to quit after that many finished levels.
    AutoplayBot(unsigned seed, int levels);
    ~AutoplayBot() override;
    AutoplayBot(const AutoplayBot&) = delete;
    AutoplayBot& operator=(const AutoplayBot&) = delete;

    void Poll(engine::InputState& state, std::uint64_t frame) override;

    int FinishedLevels() const { return _finished; }
    // Where result lines go (standard output by default).
    std::function<void(const std::string&)> onResult;

    // For scripted runs (tests): which button to press on an end panel (`won`: a complete panel;
    // `merge`: a merge level's), and whether to throw the level in play (tic-tac-toe: let the
    // decision clock run out; merge: fight at once with the board as it is). Unset, or a button
    // the panel does not have: the bot chooses as a person would.
    enum class PanelButton { Next, Restart, Home };
    std::function<std::optional<PanelButton>(bool won, bool merge)> choosePanelButton;
    std::function<bool()> throwLevel;

  private:
    enum class Outcome { None, Won, Lost, Draw, TimedOut };

    void OnLevelComplete();
    void OnLevelFailed();
    void OnLevelDraw();

    bool HandleEndPanel(engine::InputState& state, double now);
    bool HandleHomeScreen(engine::InputState& state, double now);
    void HandleMatch(engine::InputState& state, double now);
    // False when the level is no merge level.
    bool HandleMerge(engine::InputState& state, double now);
    bool StepDrag(engine::InputState& state);
    void Tap(engine::InputState& state, glm::vec2 screen);
    void ReportResult();
    float Uniform(float lo, float hi);
    bool Chance(float p);

    engine::RandomStream _rng;
    AutoplaySocial _social{_rng};
    int _levels;
    int _finished = 0;
    Outcome _outcome = Outcome::None;
    bool _reported = false;

    // Pending actions: each is done once the real clock reaches its time.
    double _actAt = -1;  // the planned tile tap
    double _homeActAt = -1;
    double _panelActAt = -1;
    double _panelSettledAt = -1;
    glm::vec2 _panelLastCentre{0};
    int _panelChoice = 0;
    // The match: a planned tile tap for the current player turn.
    bool _planned = false;
    bool _hesitating = false;
    double _plannedAt = 0;
    double _slowSince = -1;
    double _lastTapAt = -100;
    // A merge level: the next action's time, a drag in progress, merges left before fighting.
    double _mergeActAt = -1;
    struct Drag {
        bool active = false;
        glm::vec2 from{0}, to{0};
        int frame = 0, glide = 0, hold = 0;
    } _drag;
    int _mergesLeft = -1;  // -1: as many as there are pairs
    // A tap is a press this frame and a release a little later.
    int _releaseIn = 0;
    glm::vec2 _releaseAt{0};
};

}  // namespace mz::app
