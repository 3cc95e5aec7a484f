#pragma once
// Test harness: an engine on the virtual clock (1/60 s a frame unless configured otherwise) with a
// scripted pointer and keyboard, helpers to run frames or seconds, and a journal for recorders.
// Log lines are captured, so tests can look for the error lines they expect; a failing test prints
// them when its harness goes.
//
//   mztest::EngineHarness h;
//   auto& go = h.CreateObject("Ball");
//   go.AddComponent<mztest::Recorder>(h.journal, "ball");
//   h.Frames(2);

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "support/journal.h"
#include "support/recorder.h"

namespace mztest {

class EngineHarness {
  public:
    explicit EngineHarness(engine::EngineConfig config = {});
    ~EngineHarness();
    EngineHarness(const EngineHarness&) = delete;
    EngineHarness& operator=(const EngineHarness&) = delete;

    // Declared first so that it outlives the engine: destroy steps still write into it.
    Journal journal;

    engine::Engine& GetEngine() { return *_engine; }
    engine::ScriptedInput& Input() { return _input; }
    const engine::LogCapture& Log() const { return *_log; }
    void ClearLog() { _log->Clear(); }
    // Error lines captured so far.
    std::vector<std::string> Errors() const;

    // Runs `count` frames.
    void Frames(int count = 1);
    // Runs whole frames until at least `seconds` of unscaled time have passed.
    void Seconds(double seconds);
    // Runs frames until the condition holds (checked after each frame); false after `maxFrames`.
    bool FramesUntil(const std::function<bool()>& condition, int maxFrames = 600);
    // Number of the last frame run (0 before the first).
    std::uint64_t Frame() const { return _engine->TimeData().frameCount; }
    std::uint64_t NextFrame() const { return Frame() + 1; }

    // Registers a scene builder under `name` and loads it right away.
    engine::Scene& LoadScene(const std::string& name, engine::SceneBuilder builder);
    engine::Scene& ActiveScene() { return _engine->ActiveScene(); }
    // A root object of the active scene; components added to it wake at once.
    engine::GameObject& CreateObject(std::string name);
    // A root object carrying one recorder labelled like the object.
    Recorder& CreateRecorder(const std::string& name);

    // Pointer script, counted from the next frame: press on frame NextFrame() + `inFrames`.
    void Press(glm::vec2 screenPoint, std::uint64_t inFrames = 0);
    void Release(glm::vec2 screenPoint, std::uint64_t inFrames = 0);
    // The pointer moves there (a drag while it is held).
    void Move(glm::vec2 screenPoint, std::uint64_t inFrames = 0);
    // Press in the next frame (+ `inFrames`), release `holdFrames` later (0: in the same frame).
    void Tap(glm::vec2 screenPoint, std::uint64_t holdFrames = 1, std::uint64_t inFrames = 0);
    void Key(engine::Key key, std::uint64_t inFrames = 0);
    void Text(std::string text, std::uint64_t inFrames = 0);

  private:
    std::unique_ptr<engine::LogCapture> _log;
    engine::ScriptedInput _input;
    std::unique_ptr<engine::Engine> _engine;
};

// A GoogleTest fixture holding a fresh harness for each test.
class EngineTest : public ::testing::Test {
  protected:
    EngineHarness harness;
};

}  // namespace mztest
