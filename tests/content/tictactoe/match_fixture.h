#pragma once
// A whole football tic-tac-toe match on the virtual clock with real physics: the level's playing
// field, a level manager, and a log of the mode's events with the moment each was published.
// Taps go through the pointer and the camera, as a player's would.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "content/tictactoe/match_scene.h"
#include "flow/level_manager.h"
#include "framework/events.h"
#include "framework/register_event.h"
#include "modes/tictactoe/ball.h"
#include "modes/tictactoe/board_manager.h"
#include "modes/tictactoe/tile.h"
#include "platform/core/camera.h"
#include "platform/core/time.h"
#include "support/engine_fixture.h"

namespace tttest {

struct Published {
    std::string text;
    std::uint64_t frame;
    double time;          // scaled
    double unscaledTime;  // real
    float timeScale;
};

// Appends one line per payload of T, described by `describe`.
template <class T>
class EventTap : public engine::Component, public Mazlo::Tools::Events::IMzEventListener<T> {
  public:
    EventTap(std::vector<Published>& out, std::function<std::string(const T&)> describe)
        : _out(&out), _describe(std::move(describe)) {}
    void OnMzEvent(T e) override {
        _out->push_back({_describe(e), engine::Time::FrameCount(), engine::Time::TimeSinceStart(),
                         engine::Time::UnscaledTime(), engine::Time::TimeScale()});
    }

  protected:
    void OnEnable() override { Mazlo::Tools::Events::MzEventStartListening<T>(this); }
    void OnDisable() override { Mazlo::Tools::Events::MzEventStopListening<T>(this); }

  private:
    std::vector<Published>* _out;
    std::function<std::string(const T&)> _describe;
};

std::string NameOf(const engine::Transform* t);

// Adds taps for the mode's events to `go`.
void TapModeEvents(engine::GameObject& go, std::vector<Published>& out);

class MatchScene {
  public:
    // With `hintLayer` the match gets a screen canvas for its hint.
    MatchScene(mztest::EngineHarness& h, const content::TicTacToeSetup& setup,
               bool hintLayer = false);

    // Runs until the level is in Progress (as after Play).
    void Play();
    // Taps the tile of the cell on screen.
    void TapTile(int row, int column);
    glm::vec2 ScreenOf(const engine::Transform& t) const;
    // Runs frames until the condition holds; fails the test after `seconds` of real time.
    bool RunUntil(const std::function<bool()>& condition, double seconds = 10);
    // The first event at or after `from` whose text starts with `prefix`, or -1.
    int Find(const std::string& prefix, int from = 0) const;
    int Count(const std::string& prefix) const;
    std::vector<std::string> Texts() const;

    mztest::EngineHarness& harness;
    content::TicTacToeMatch match;
    MzLevelManager* level = nullptr;
    std::vector<Published> events;
};

}  // namespace tttest
