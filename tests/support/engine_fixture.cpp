/*
 * Runs an engine for tests one frame at a time and feeds it scripted input. The input methods only
 * queue events for a coming frame, so nothing reaches the game until one of the stepping methods
 * runs. Log lines are captured along the way, for Errors and for the printout after a failed test.
 */
#include "support/engine_fixture.h"

#include <cstdio>

namespace mztest {

EngineHarness::EngineHarness(engine::EngineConfig config)
    : _log(std::make_unique<engine::LogCapture>()),
      _engine(std::make_unique<engine::Engine>(config)) {
    _engine->AddInputSource(&_input);
}

EngineHarness::~EngineHarness() {
    // The input source is taken out while the engine still exists. The engine then goes before the
    // log is printed, so lines logged during its shutdown are included.
    _engine->RemoveInputSource(&_input);
    _engine.reset();
    // Captured lines would otherwise be lost; a failing test shows them.
    if (::testing::Test::HasFailure())
        for (const auto& line : _log->Lines())
            std::fprintf(stderr, "%s%s\n", line.level == engine::LogLevel::Error ? "error: " : "",
                         line.text.c_str());
}

std::vector<std::string> EngineHarness::Errors() const {
    std::vector<std::string> out;
    for (const auto& line : _log->Lines())
        if (line.level == engine::LogLevel::Error) out.push_back(line.text);
    return out;
}

void EngineHarness::Frames(int count) {
    for (int i = 0; i < count; ++i) _engine->Step();
}

void EngineHarness::Seconds(double seconds) {
    // The small margin absorbs rounding in the summed frame times, which could otherwise cost one
    // extra step. Unscaled time keeps the wait finite when the game is paused.
    const double end = _engine->TimeData().unscaledTime + seconds - 1e-9;
    while (_engine->TimeData().unscaledTime < end) _engine->Step();
}

// Steps before it asks, so a condition that already holds still costs one frame, and a limit of 0
// returns false without asking.
bool EngineHarness::FramesUntil(const std::function<bool()>& condition, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        _engine->Step();
        if (condition()) return true;
    }
    return false;
}

engine::Scene& EngineHarness::LoadScene(const std::string& name, engine::SceneBuilder builder) {
    _engine->RegisterScene(name, std::move(builder));
    _engine->LoadSceneNow(name);
    return _engine->ActiveScene();
}

engine::GameObject& EngineHarness::CreateObject(std::string name) {
    return _engine->ActiveScene().CreateObject(std::move(name));
}

Recorder& EngineHarness::CreateRecorder(const std::string& name) {
    return CreateObject(name).AddComponent<Recorder>(journal, name);
}

// A delay of 0 means the next frame to be stepped.
void EngineHarness::Press(glm::vec2 p, std::uint64_t inFrames) {
    _input.PressAt(NextFrame() + inFrames, p);
}
void EngineHarness::Release(glm::vec2 p, std::uint64_t inFrames) {
    _input.ReleaseAt(NextFrame() + inFrames, p);
}
void EngineHarness::Move(glm::vec2 p, std::uint64_t inFrames) {
    _input.MoveAt(NextFrame() + inFrames, p);
}
void EngineHarness::Tap(glm::vec2 p, std::uint64_t holdFrames, std::uint64_t inFrames) {
    Press(p, inFrames);
    Release(p, inFrames + holdFrames);
}
void EngineHarness::Key(engine::Key key, std::uint64_t inFrames) {
    _input.KeyAt(NextFrame() + inFrames, key);
}
void EngineHarness::Text(std::string text, std::uint64_t inFrames) {
    _input.TextAt(NextFrame() + inFrames, std::move(text));
}

}  // namespace mztest
