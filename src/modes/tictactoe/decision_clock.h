#pragma once
// The one clock of the player's decision on a tic-tac-toe turn: the seconds of real time the player
// has to tap a tile while the ball waits in slow motion. The kick trigger opens and closes it; the
// ring and digits over the ball show what it says; a tap is taken only while it has time left. It
// runs on real time with the paused stretches left out, so a pause stops it where it is.

class TicTacToeDecisionClock {
  public:
    // Opens a decision of `seconds`.
    static void Start(float seconds);
    // Closes it (a tile was chosen, the time ran out, or the turn ended otherwise).
    static void Stop();
    static bool Running() { return _running; }
    static float Duration() { return _duration; }
    // Seconds left while running (0 once the time is up); 0 when closed.
    static float Remaining();
    // Running and out of time: a tap now comes too late.
    static bool TimeUp() { return _running && Remaining() <= 0; }

    TicTacToeDecisionClock() = delete;

  private:
    static inline bool _running = false;
    static inline float _duration = 0;
    static inline double _deadline = 0;
};
